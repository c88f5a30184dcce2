// Hatch grids over faces of the polygon-algebra map: for one face, the
// heights at which its boundary crosses every vertical line of a grid,
// turned into sorted intervals inside the face; and the walk over up to
// 256 such sets at once that yields, line by line, the pieces inside all
// of them and the grid points on those pieces.
#pragma once

#include <vector>

#include "lcc_array.h"
#include "lcc_coll.h"
#include "sysgeom.h"

class AreaVertex;
class AreaVertexIter;
struct VertexList;

// One crossing on a grid line. While a set is built the kind is 0 (the
// boundary crosses inside a piece or at its first point), -2 (at the last
// point of an outline piece), -1/+1 (lower/upper end of a vertical boundary
// segment on the line); once prepared, +n starts and -n ends an interval
// of set n.
struct SAS_HatchVertItem {
    long y;
    long kind;
    SAS_HatchVertItem* next;
};

class SAS_HatchVtx {
public:
    SAS_HatchVtx();
    SAS_HatchVtx(AreaVertexIter* it, long x0, long step, long xLimit);
    ~SAS_HatchVtx() = default;
    SAS_HatchVtx(const SAS_HatchVtx&) = delete;
    SAS_HatchVtx& operator=(const SAS_HatchVtx&) = delete;

    // Adds the crossings of the iterator's face (outline and islands).
    void MakeHatchVtx(AreaVertexIter* it, long x0, long step, long xLimit);
    void Clear();
    // The start of the next whole pair of line k after prev (none: the
    // first), or none.
    SAS_HatchVertItem* GetNextSeg(int line, SAS_HatchVertItem* prev);
    void PrepareForCrossing(int line, int n);
    void PrepareAllForCrossing(int n);

    long GetX0() const { return x0; }
    long GetCountVert() const { return static_cast<long>(lines.size()); }
    SAS_HatchVertItem* GetFirstItem(int k) const { return lines[k].first; }
    long GetX(int k) const { return lines[k].x; }
    long GetItemCount(int k) const { return lines[k].count; }

protected:
    void AddHatchCircle(const SYS_Point& c, long r);
    void AddHatchArc(const SYS_Point& a, const SYS_Point& b, const SYS_Point& c, long r, int* line, long* x, int last);
    void AddHatchSeg(const SYS_Point& a, const SYS_Point& b, int* line, long* x, int last);
    void AddPointToHatch(const SYS_Point& p, int line, int atEnd);
    void AddVertToHatch(const SYS_Point& lower, const SYS_Point& upper, int line);
    void SortHatchPoints();

private:
    struct Line {
        SAS_HatchVertItem* first = nullptr;
        long count = 0;
        long x = 0;
    };
    void GrowLines(size_t n);
    void Push(int line, long y, long kind);
    void Remove(int line, SAS_HatchVertItem* before, SAS_HatchVertItem* item);
    void AddCycle(AreaVertexIter* it, int outline);

    long x0 = 0;
    long step = 0;
    long xLimit = 1066800000;
    std::vector<Line> lines;
    LCC_PageMem itemMem;
    std::vector<SAS_HatchVertItem*> scratch;
};

class SAS_HatchCrossVtx {
public:
    static constexpr int kMaxSets = 256;

    SAS_HatchCrossVtx();
    ~SAS_HatchCrossVtx();
    SAS_HatchCrossVtx(const SAS_HatchCrossVtx&) = delete;
    SAS_HatchCrossVtx& operator=(const SAS_HatchCrossVtx&) = delete;

    // The sets: from an array of faces; from n stem slots (the range from
    // the faces, or given); from the stem through pt on a face's stem list.
    // More than 256 sets or a step below 1 leave no sets.
    void SetCrossVtx(AreaVertex* const* faces, int n, long x0, long step);
    void SetCrossVtx(VertexList* slots, int n, long x0, long step);
    void SetCrossVtx(const AreaVertex& face, int id, int k, const SYS_Point& pt, long x0, long step);
    void SetCrossVtx(VertexList* slots, int n, long x0, long step, long xMin, long xMax);

    int GetFirstVert(long* x);
    int GetNextVert(long* x);
    int GetNextPiece(long* y0, long* y1);

    // Grid points (heights y0 + j dy) inside all sets; dy below 1 gives none.
    SYS_Point* GetFirstGridPoint(long y0, long dy, SYS_Point* out);
    SYS_Point* GetNearestGridPoint(long y0, long dy, const SYS_Point& target, SYS_Point* out);
    long GetGridPoints(long y0, long dy, LCC_Array* out);
    long GetGridPoints(const AreaVertex& face, int id, int k, const SYS_Point& pt, long x0, long step, long y0, long dy,
                       LCC_Array* out);

    int GetCount() const { return count; }
    long GetXMin() const { return xMin; }
    long GetXMax() const { return xMax; }
    SAS_HatchVtx* GetSet(int i) const { return slots[i].set; }

protected:
    void Clear();
    int GetNextY(long* y);

private:
    struct Slot {
        SAS_HatchVtx* set = nullptr;
        SAS_HatchVertItem* cur = nullptr;
        long line = -1;
    };
    void Remake(int i, const AreaVertex* face, long x0, long xLimit);
    void MakeSets(VertexList* slots, int n);
    // Puts every set on its line index; a line before a set's line 0 is
    // empty. 0 when some set has no such line.
    int BindLines();

    int count = 0;
    int depth = 0;
    Slot slots[kMaxSets];
    long xMin = -1066800000;
    long xMax = 1066800000;
    long step = 0;
    long curX = 0;
};

// The object the via test uses.
SAS_HatchCrossVtx& SAS_SharedHatchCross();
