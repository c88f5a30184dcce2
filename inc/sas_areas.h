// An area named for the area engine without copying it: a polygon list or a
// slice of a window-query array, with a flag saying that the area is the
// complement of what it lists. Its operations mark the polygons as input 0
// or 1 of an engine, load them into the shared sweep and leave the result of
// a union, difference, intersection or expansion as the object's own list.
#pragma once

class AreaData;
class DBD_GeomHdr;
class LCC_Array;
class SAS_Scan;
class SYS_Box;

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

    AreaData* proc = nullptr;      // engine of the operations, borrowed
    DBD_GeomHdr* list = nullptr;   // the area's polygons
    int inverted = 0;              // the area is the complement of its polygons
    LCC_Array* array = nullptr;    // window-query array of the slice (entries lead with the geometry)
    int start = 0;                 // first entry of the slice
    int count = 0;                 // entries of the slice

private:
    AreaData* Engine(const SAS_Areas* a, const SAS_Areas* b) const;
    // Loads x as input 0 or 1 of e: its polygons, or their complement.
    static void Load(AreaData* e, SAS_Areas* x, int input, int complement);
    // Runs e on what is loaded; the result replaces the list.
    int TakeResult(AreaData* e, int inv, int deleteOld);
    int Expand(SAS_Areas* src, long d, int calc, int byWidth);
};
