// Working helpers of the offset engine (sgu_expand*.cpp): directions and
// rounding on pieces, and the point-level edits of a result polygon through
// its iterator. A piece is a SYS_Arc {start, end, centre, signed radius},
// radius 0 meaning straight.
#pragma once

#include <cmath>
#include <cstdlib>

#include "sas_lowcross.h"
#include "sdb_polyiter.h"
#include "sgu.h"
#include "sysgeom.h"

namespace sgu_exp {

// A point of a straight-piece join buffer: ApproxMitre writes at most 11.
constexpr int kJoinBuf = 12;
// Room of a temporary result polygon made by the engine.
constexpr long kTempRoom = 84;

inline long Abs(long v) { return v < 0 ? -v : v; }

// Rounds half away from zero.
inline long Round(double v) { return v < 0 ? -static_cast<long>(std::floor(-v + 0.5)) : static_cast<long>(std::floor(v + 0.5)); }

inline SYS_Point Pt(long x, long y) { return SYS_Point(x, y); }
inline SYS_Point Add(const SYS_Point& a, const SYS_Point& b) { return Pt(long(a.x) + b.x, long(a.y) + b.y); }
inline SYS_Point Sub(const SYS_Point& a, const SYS_Point& b) { return Pt(long(a.x) - b.x, long(a.y) - b.y); }
inline SYS_Point Neg(const SYS_Point& a) { return Pt(-long(a.x), -long(a.y)); }
inline bool Same(const SYS_Point& a, const SYS_Point& b) { return a.x == b.x && a.y == b.y; }
// Within tol units of each other in both x and y.
inline bool Near(const SYS_Point& a, const SYS_Point& b, long tol)
{
    return Abs(long(a.x) - b.x) <= tol && Abs(long(a.y) - b.y) <= tol;
}
inline double Cross(const SYS_Point& a, const SYS_Point& b)
{
    return static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
}
inline double Dot(const SYS_Point& a, const SYS_Point& b)
{
    return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y;
}
inline long Radius(const SYS_Arc& s) { return s.circle.radius; }
inline const SYS_Point& Centre(const SYS_Arc& s) { return s.circle.center; }
inline SYS_Arc Piece(const SYS_Point& s, const SYS_Point& e, const SYS_Point& c, long r) { return SYS_Arc(s, e, c, r); }

// Snaps an arc's tangent vector that is nearly axis-parallel, unless the
// arc's ends lie within 10 units of each other.
inline SYS_Point SnapTangent(const SYS_Arc& s, SYS_Point v)
{
    if (Near(s.start, s.end, 10))
        return v;
    const long R = Abs(Radius(s));
    if (Abs(v.x) < 4)
        return Pt(0, v.y <= 0 ? -R : R);
    if (Abs(v.y) < 4)
        return Pt(v.x <= 0 ? -R : R, 0);
    return v;
}

// Direction of travel at the piece's start.
inline SYS_Point GetStartDir(const SYS_Arc& s)
{
    if (!Radius(s))
        return Sub(s.end, s.start);
    const SYS_Point v = Sub(s.start, Centre(s));
    return SnapTangent(s, Radius(s) > 0 ? Pt(-long(v.y), v.x) : Pt(v.y, -long(v.x)));
}

// Direction pointing back along the piece at its end.
inline SYS_Point GetEndBackDir(const SYS_Arc& s)
{
    if (!Radius(s))
        return Sub(s.start, s.end);
    const SYS_Point v = Sub(s.end, Centre(s));
    return SnapTangent(s, Radius(s) > 0 ? Pt(v.y, -long(v.x)) : Pt(-long(v.y), v.x));
}

// Whether the piece travels toward larger x at its start (atEnd 0) or its
// end (atEnd 1): by its tangent there, which for an arc passing an x-extreme
// differs from its chord; a vertical tangent (an arc ending on its extreme)
// decides by the chord, a vertical chord by xDir (0: toward larger x).
inline bool RunsRightAt(const SYS_Arc& s, int atEnd, int xDir)
{
    const long tx = atEnd ? -long(GetEndBackDir(s).x) : long(GetStartDir(s).x);
    if (tx)
        return tx > 0;
    return s.end.x != s.start.x ? s.end.x > s.start.x : xDir == 0;
}

// ---------------------------------------------------------------------------
// Edits of a result polygon are told to the walk indexes of the engines
// (sgu_expand_pieces.cpp), which keep the boxes of the result's segments
// for the overlap removal's walk back. Every edit of a result between
// Initiate and Finish goes through the helpers below or tells the indexes
// itself.

// Points from index i on may have changed, moved or gone.
void NoteEdit(const ODB_PolyGeomIter& it, long i);
// The first k points went; the others kept their segments.
void NoteFrontDrop(const ODB_PolyGeomIter& it, long k);

// The engine's walk index: made, emptied (its polygons may be others now)
// and deleted by the engine; one list holds every live index.
SGU_ExpWalkIndex* NewWalkIndex();
void ResetWalkIndex(SGU_ExpWalkIndex* w);
void DeleteWalkIndex(SGU_ExpWalkIndex* w);

// ---------------------------------------------------------------------------
// Result polygon edits. The iterator's current point is left where each
// helper says; ToLastSeg puts it on the start of the last segment.

inline long Count(const ODB_PolyGeomIter& it) { return it.GetParent() ? it.GetPointCount() : 0; }

inline void Seat(ODB_PolyGeomIter& it, long i)
{
    it.GetFirst();
    it.GoTo(i, 0);
}

inline SYS_Point At(ODB_PolyGeomIter& it, long i)
{
    const long keep = it.GetCurentId();
    Seat(it, i);
    const SYS_Point p = it.GetPoint();
    if (keep >= 0)
        Seat(it, keep);
    return p;
}

inline void ToLastSeg(ODB_PolyGeomIter& it)
{
    if (!it.GetFirst())
        return;
    it.GetLast();
    it.GetPrev();
}

inline SYS_Point Last(ODB_PolyGeomIter& it) { return At(it, Count(it) - 1); }
inline SYS_Point First(ODB_PolyGeomIter& it) { return At(it, 0); }

// Segment i (point i to i + 1) as a piece.
inline SYS_Arc SegAt(ODB_PolyGeomIter& it, long i)
{
    Seat(it, i);
    SYS_Arc s(it.GetPoint(), it.GetNextPoint(), Pt(0, 0), 0);
    if (it.IsArc()) {
        s.circle.center = it.GetArcCenter();
        s.circle.radius = it.GetArcRadius();
    }
    return s;
}

inline void SetAt(ODB_PolyGeomIter& it, long i, const SYS_Point& p)
{
    NoteEdit(it, i);
    Seat(it, i);
    it.SetPoint(p);
}

inline void DropArcAt(ODB_PolyGeomIter& it, long i)
{
    NoteEdit(it, i + 1);
    Seat(it, i);
    if (it.IsArc())
        it.DelArc();
}

inline void DeleteAt(ODB_PolyGeomIter& it, long i)
{
    if (i == 0)
        NoteFrontDrop(it, 1);
    else
        NoteEdit(it, i);
    Seat(it, i);
    it.DelCrn();
}

inline void InsertAt(ODB_PolyGeomIter& it, long i, const SYS_Point& p)
{
    NoteEdit(it, i);
    Seat(it, i);
    it.InsBefore(p);
}

// Appends p at the tail; the current point ends on the last segment's start.
inline void Append(ODB_PolyGeomIter& it, const SYS_Point& p)
{
    DBD_GeomHdr* g = it.GetParent();
    if (!g)
        return;
    NoteEdit(it, g->GetPointCount());
    // The record grows to the exact size asked: the result grows by
    // doubling, so that appending stays linear.
    DBD_GeomData* d = g->GetData();
    if (d->GetUsedSize() + 12 > d->GetAllocSize()) {
        g->RecordModifyData(2 * d->GetAllocSize() + 12 * 16);
        it.SetParent(&g->GetNode());
    }
    it.GetFirst();
    it.AddCrnToTail(p);
    ToLastSeg(it);
}

// Makes segment i the arc (c, r), splits it into x- and y-monotone arcs
// and straightens every resulting piece narrower than 5 units in x. The
// current point ends on the last segment's start.
inline void MakeCleanArc(ODB_PolyGeomIter& it, long i, const SYS_Point& c, long r)
{
    NoteEdit(it, i + 1);
    Seat(it, i);
    it.CreateArc(c, r);
    const long before = Count(it);
    it.MakeMonoArcs();
    const long end = i + 1 + (Count(it) - before);
    for (long k = i; k < end; ++k) {
        Seat(it, k);
        if (it.IsArc() && Abs(long(it.GetNextPoint().x) - it.GetPoint().x) < 5)
            it.DelArc();
    }
    ToLastSeg(it);
}

// Empties a result polygon.
inline void Clear(ODB_PolyGeomIter& it)
{
    DBD_GeomHdr* g = it.GetParent();
    if (!g)
        return;
    NoteEdit(it, 0);
    static_cast<DB_Poly*>(g)->DeleteAllData();
    it.SetParent(&g->GetNode());
}

}  // namespace sgu_exp
