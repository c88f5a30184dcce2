// An area named for the area engine without copying it: a polygon list or a
// slice of a window-query array, with a flag saying that the area is the
// complement of what it lists. Its operations mark the polygons as input 0
// or 1 of an engine, load them into the shared sweep and leave the result of
// a union, difference, intersection or expansion as the object's own list.
#pragma once

#include "sysgeom.h"

class AreaData;
class DB_GeomGroup;
class DBD_GeomHdr;
class LCC_Array;
class SAS_Scan;

// A straight piece as the line proximity tests read it.
struct SAS_LinePiece {
    double dx = 0, dy = 0;   // direction, end less start
    double len2 = 0;         // squared length
    SYS_Point p0{0, 0}, p1{0, 0};
    long ymin = 0, ymax = 0;

    void Set(const SYS_Point& a, const SYS_Point& b);
};

class SAS_Areas {
public:
    SAS_Areas() = default;
    SAS_Areas(const SAS_Areas&) = default;
    SAS_Areas& operator=(const SAS_Areas&) = default;

    void SetProc(AreaData* p) { proc = p; }
    void LoadPolyList(DBD_GeomHdr* l, int inv);
    // Drops the list and the slice; the engine and the flag stay.
    void Clear();

    // Area bits (0x0F600000 cleared first): input 0 or 1, counted with the
    // polygons' point order when inv >= 1 (the area as listed: outlines
    // inside, voids out), against it otherwise (its complement). 0 when
    // there is nothing to mark.
    static int SetFlags(LCC_Array* arr, int start, int count, int input, int inv);
    static int SetFlags(DBD_GeomHdr* l, int input, int inv);
    int SetFlags(int input, int inv);
    // Appends the X events of the slice's geometries to the shared sweep's
    // event array as the engine's list loader writes them; the number
    // added, 0 without engine, array or entries.
    static int AddArrayToX(LCC_Array* arr, int start, int count);

    // Deletes the list's polygons, then Clear.
    void Delete();
    // The area of a scanner inside a box: its whole list (borrowed) when
    // the box holds the scanner's extent, else the window-query entries
    // appended to arr. 0 when the box misses the extent.
    int GetArea(SAS_Scan* scan, SYS_Box* box, LCC_Array* arr);
    // Stages the area's events for the next run of its engine; 0 when it
    // has neither slice nor list.
    int InProc();

    // Union, difference (a less b) and intersection of two areas; the
    // result becomes this object's list (the old one deleted) with the flag
    // of the result: the union is inverted when an operand is, the
    // difference when a is and b is not, the intersection when both are.
    // 0 without both operands or an engine.
    int UniteArea(SAS_Areas* a, SAS_Areas* b);
    int SubtrArea(SAS_Areas* a, SAS_Areas* b);
    int CrossArea(SAS_Areas* a, SAS_Areas* b);
    // The area grown by d (none: this object's own), united when calc is
    // set, else the grown copies as they are. ExpandByWidth adds half each
    // polygon's width outward and drops (does not delete) the old list.
    int ExpandArea(SAS_Areas* src, long d, int calc);
    int ExpandByWidth(SAS_Areas* src, long d, int calc);

    // Loads the list into a scanner; 0 without scanner or list. Flags: 1
    // a full load through the shared sweep (8: geometry masks widened by
    // the widest geometry; 2: voids grouped under their outlines and the
    // scanner's list rebuilt in sweep order; 4: the slider's list data),
    // else a simple load (2: voids grouped first).
    int InitScan(SAS_Scan* scan, unsigned long flags);

    // Proximity tests: 1 when the pieces come nearer than d (strictly),
    // out the middle of the two nearest points (halves toward zero); 2
    // when ends of the two pieces lie within 4 units of each other (out
    // that end of the first); 0 otherwise. An arc runs from its start to
    // its end about its centre, counter-clockwise for a positive radius;
    // a negative direction flag takes the arc below a half turn between
    // its ends instead.
    static void ArcBox(const SYS_Point& p0, const SYS_Point& c, const SYS_Point& p1, long r, SYS_Box* box);
    static int PointNearSeg(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, long d, SYS_Point* out);
    static int SegEndNearSeg(const SYS_Point& a0, const SYS_Point& a1, const SYS_Point& b0, const SYS_Point& b1,
                             long d, SYS_Point* out);
    static int SegNearSeg(const SYS_Point& a0, const SYS_Point& a1, const SYS_Point& b0, const SYS_Point& b1,
                          long d, SYS_Point* out, int flag);
    static int PointNearArc(const SYS_Point& p, int f, const SYS_Point& a0, const SYS_Point& c, const SYS_Point& a1,
                            long r, long d, SYS_Point* out);
    static int ArcNearArc(int f1, const SYS_Point& s1, const SYS_Point& c1, const SYS_Point& e1, long r1, int f2,
                          const SYS_Point& s2, const SYS_Point& c2, const SYS_Point& e2, long r2, long d,
                          SYS_Point* out);
    static int SegNearArc(const SYS_Point& s0, const SYS_Point& s1, int f, const SYS_Point& a0, const SYS_Point& c,
                          const SYS_Point& a1, long r, long d, SYS_Point* out);
    static int LineNearLineDir(const SAS_LinePiece& a, const SAS_LinePiece& b, long d, SYS_Point* out);
    static int LineNearLine(SAS_LinePiece& a, SAS_LinePiece& b, long d, SYS_Point* out);

    AreaData* proc = nullptr;      // engine of the operations, borrowed
    DBD_GeomHdr* list = nullptr;   // the area's polygons
    int inverted = 0;              // the area is the complement of its polygons
    LCC_Array* array = nullptr;    // window-query array of the slice (entries lead with the geometry)
    int start = 0;                 // first entry of the slice
    int count = 0;                 // entries of the slice

protected:
    // The scanner's geometries in the order of their insert events (voids,
    // marked and filled-flagged ones left out), linked both ways; it
    // becomes the scanner's list. None for a scanner without events.
    DBD_GeomHdr* CreateScanList(SAS_Scan* scan);
    // Each outline's following voids gathered in a temporary group that
    // becomes the outline's parent (and the voids'); the groups chained by
    // their list links, the first returned. l none: this object's list.
    DB_GeomGroup* LinkVoids(DBD_GeomHdr* l);
    // Undoes LinkVoids: groups deleted, parents restored; returns 0.
    int UnLinkVoids(DBD_GeomHdr* l);

private:
    AreaData* Engine(const SAS_Areas* a, const SAS_Areas* b) const;
    // Loads x as input 0 or 1 of e: its polygons, or their complement.
    static void Load(AreaData* e, SAS_Areas* x, int input, int complement);
    // Runs e on what is loaded; the result replaces the list.
    int TakeResult(AreaData* e, int inv, int deleteOld);
    int Expand(SAS_Areas* src, long d, int calc, int byWidth);
};
