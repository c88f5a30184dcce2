// The generic geometry iterator walks a polygon point by point or a circle
// as three corners joined by two half arcs, with the same calls for both;
// the crossing iterators are the polygon and generic iterators narrowed to
// the points from a begin index to an end index (a piece that a window or
// crossing query answers with).
#pragma once

#include <cstdio>

#include "sdb_polyiter.h"

class ODB_PolyCrossIter;
class ODB_GeomCrossIter;

class ODB_GeomIter {
public:
    // What the iterator is bound to.
    enum Kind { kNone = 0, kCircle = 1, kPoly = 2 };

    ODB_GeomIter() = default;
    explicit ODB_GeomIter(const SYS_GeomNode* node) { SetParent(node); }
    explicit ODB_GeomIter(const SYS_GeomNode& node) { SetParent(&node); }
    ODB_GeomIter(const ODB_GeomIter& o) { Take(o.m_hdr, o.m_cur, 1); }
    ODB_GeomIter& operator=(const ODB_GeomIter& o);
    ODB_GeomIter& operator=(const ODB_PolyGeomIter& o);
    ODB_GeomIter& operator=(const ODB_PolyCrossIter& o);
    ODB_GeomIter& operator=(const ODB_GeomCrossIter& o);
    ~ODB_GeomIter() = default;

    // Binds to a polygon (current on its first point) or a circle (corner
    // 0); any other node, or none, gives an invalid iterator.
    void SetParent(const SYS_GeomNode* node);
    DBD_GeomHdr* GetParent() const { return m_hdr; }
    DBD_GeomHdr* operator->() const { return m_hdr; }
    int IsValid() const { return m_hdr != nullptr; }
    void Invalidate();
    bool operator==(const ODB_GeomIter& o) const
    {
        return m_first == o.m_first && m_last == o.m_last && m_cur == o.m_cur;
    }
    bool operator!=(const ODB_GeomIter& o) const { return !(*this == o); }

    // Moving; 1 when moved.
    int GetFirst();
    int GetLast();
    int GetNext();
    int GetPrev();
    int GetFirstSeg();
    int GetLastSeg();
    int GetNextSeg();
    int GetPrevSeg() { return GetPrev(); }
    int GoTo(long n, long m);
    int GoToSeg(long n, long m);
    int GoTo(const SYS_GeomNode* node, long n, long m);
    int GoToSeg(const SYS_GeomNode* node, long n, long m);
    int IsFirst() const { return m_cur >= 0 && m_cur == m_first; }
    int IsLast() const { return m_cur >= 0 && m_cur == m_last; }
    int IsFirstSeg() const { return m_cur >= 0 && m_cur == m_first && m_first < m_last; }
    int IsLastSeg() const { return m_cur >= 0 && m_cur + 1 == m_last; }
    long GetCurentId() const { return m_cur; }
    int GetFirstId(long* id) const;
    int GetLastId(long* id) const;
    int GetNextId(long* id) const;
    int GetPrevId(long* id) const;
    long GetPointCount() const;

    // Points; a circle's are its corners.
    SYS_Point GetPoint() const { return PointAt(m_cur); }
    SYS_Point GetPrevPoint() const { return PointAt(m_cur - 1); }
    SYS_Point GetNextPoint() const { return PointAt(m_cur + 1); }
    int GetPoint(SYS_Point* p) const { return PointAt(m_cur, p); }
    int GetPrevPoint(SYS_Point* p) const { return m_cur > m_first ? PointAt(m_cur - 1, p) : 0; }
    int GetNextPoint(SYS_Point* p) const { return m_cur >= 0 && m_cur < m_last ? PointAt(m_cur + 1, p) : 0; }
    SYS_Point* GetPointPtr() const { return PointPtr(m_cur); }
    SYS_Point* GetPrevPointPtr() const { return m_cur > m_first ? PointPtr(m_cur - 1) : nullptr; }
    SYS_Point* GetNextPointPtr() const { return m_cur >= 0 && m_cur < m_last ? PointPtr(m_cur + 1) : nullptr; }
    void SetPoint(const SYS_Point& p);
    void SetPrevPoint(const SYS_Point& p);
    void SetNextPoint(const SYS_Point& p);

    // Arcs: the segment starting at the current position; the Prev forms
    // the one ending there.
    int HasArcs() const;
    long GetArcCount() const;
    int IsArc() const;
    int IsPrevArc() const;
    int GetArc(SYS_Point* centre, long* r) const { return ArcAt(m_cur, centre, r); }
    int GetPrevArc(SYS_Point* centre, long* r) const { return m_cur > m_first ? ArcAt(m_cur - 1, centre, r) : 0; }
    int GetArc(int dir, SYS_Point* centre, long* r) const;
    // The point must carry an arc record; (0, 0) and 0 when it does not.
    SYS_Point GetArcCenter() const;
    long GetArcRadius() const;
    int GetArcCenter(SYS_Point* centre) const { return GetArc(centre, nullptr); }
    int GetArcRadius(long* r) const { return GetArc(nullptr, r); }
    void SetArc(const SYS_Point& centre, long r);
    void SetArcCenter(const SYS_Point& centre);
    void SetArcRadius(long r);
    void CreateArc(const SYS_Point& centre, long r);
    void DelArc();
    int IsCircle() const { return m_kind == kCircle; }
    int GetCircle(SYS_Point* centre, long* r) const;
    SYS_Point GetCircleCenter() const;
    long GetCircleRadius() const;
    void SetCircleCenter(const SYS_Point& c);
    void SetCircleRadius(long r);
    void SetCircle(const SYS_Point& c, long r);
    int GetNextDir() const;
    int GetPrevDir() const;

    // Editing (polygons only).
    void InsBefore(const SYS_Point& p);
    void InsAfterCrn(const SYS_Point& p);
    void InsAfterSeg(const SYS_Point& p);
    void AddCrnToTail(const SYS_Point& p);
    void AddArcCrnToTail(const SYS_Point& centre, long r, const SYS_Point& end);
    void DelBefore();
    void DelAfterCrn();
    void DelAfterSeg();
    void DelCrn();
    void Invert(long from, long to);
    int MakeMonoArcs();
    void MakeAllMonoArcs();

    // Header flags and marks.
    long GetWidth() const { return m_hdr ? m_hdr->GetWidth() : 0; }
    void SetWidth(long w)
    {
        if (m_hdr)
            m_hdr->SetWidth(w);
    }
    int IsFilled() const { return m_hdr && m_hdr->IsFilled(); }
    void SetFilledFlag(int on)
    {
        if (m_hdr)
            m_hdr->SetFilledFlag(on);
    }
    int IsClockwise() const { return m_kind == kPoly && m_hdr->IsClockwise(); }
    void SetClockwiseFlag(int on)
    {
        if (m_kind == kPoly)
            m_hdr->SetClockwiseFlag(on);
    }
    int IsClosed() const;
    unsigned long GetGraFlag() const;
    int IsGraPartFlag() const { return m_hdr && (m_hdr->GetFlags() & DBD_GH_GRA_SUMMARY) != 0; }
    int IsSegSelected() const { return (GetGraFlag() & 1) != 0; }
    int IsCrnSelected() const { return (GetGraFlag() & 2) != 0; }
    int IsSegErased() const { return (GetGraFlag() & 4) != 0; }
    int IsCrnErased() const { return (GetGraFlag() & 8) != 0; }
    int IsSegHighlighted() const { return (GetGraFlag() & 16) != 0; }
    int IsCrnHighlighted() const { return (GetGraFlag() & 32) != 0; }
    int SetSegSelected(int on, int ends) { return SetPartGraFlag(1, on, ends); }
    int SetCrnSelected(int on, int ends) { return SetPartGraFlag(2, on, ends); }
    void SetSegHighlighted(int on, int ends) { SetPartGraFlag(16, on, ends); }
    void SetSegErased(int on, int ends) { SetPartGraFlag(4, on, ends); }
    void SetCrnHighlighted(int on, int ends) { SetPartGraFlag(32, on, ends); }
    void SetCrnErased(int on, int ends) { SetPartGraFlag(8, on, ends); }
    int SetPartGraFlag(unsigned long mask, int on, int ends);
    int IsSelected(long id) const { return Poly().IsSelected(id); }
    int IsHighlighted(long id) const { return Poly().IsHighlighted(id); }
    int IsErased(long id) const { return Poly().IsErased(id); }
    int IsGlued(long id) const { return Poly().IsGlued(id); }
    int IsLighted(long id) const { return Poly().IsLighted(id); }
    int IsViewNetColored(long id) const { return Poly().IsViewNetColored(id); }

    // Owner and text.
    int GetContainer(ODB_Container* container) const;
    DBD_TextParent* GetParentText() const { return Poly().GetParentText(); }
    void GetText(SYS_String* s) const { Poly().GetText(s); }
    long GetTextHeight() const { return Poly().GetTextHeight(); }
    long GetTextWidth() const { return Poly().GetTextWidth(); }
    SYS_Position GetTextPosition() const;
    SYS_Point GetTextOrigin() const { return Poly().GetTextOrigin(); }

    // Measures, moves, dumps and drawing.
    void GetExtents(SYS_Box* box, int flag) const { Poly().GetExtents(box, flag); }
    void GetSegExtents(SYS_Box* box, int flag) const { Poly().GetSegExtents(box, flag); }
    void GetCrnExtents(SYS_Box* box, int flag) const { Poly().GetCrnExtents(box, flag); }
    void Move(const SYS_Point& offset);
    void MoveSeg(const SYS_Point& offset);
    // Length from the current point to the last (left on the last point);
    // a whole circle.
    double GetLength();
    int IsArcValid() const;
    int GetYMinMax_for_x(long x, long* ymin, long* ymax) const;
    void DumpObject(FILE* file) const;
    void Draw() const;
    void DrawObject() const;

    // The positions as indices: point indices of a polygon, corners of a
    // circle; the current one is -1 when there is none.
    long GetFirstIndex() const { return m_first; }
    long GetLastIndex() const { return m_last; }
    int GetKind() const { return m_kind; }

protected:
    // Binds to a header with its whole range and current at `cur` (-1:
    // none); with `keep` the current is clipped to the range, otherwise
    // it starts on the first position.
    void Take(DBD_GeomHdr* h, long cur, int keep);
    // A polygon iterator on the same header and current point (a circle:
    // on its one item).
    ODB_PolyGeomIter Poly() const;
    // Takes the polygon iterator's current point back after an edit.
    void Back(const ODB_PolyGeomIter& p);
    SYS_Point PointAt(long i) const;
    int PointAt(long i, SYS_Point* p) const;
    SYS_Point* PointPtr(long i) const;
    int ArcAt(long i, SYS_Point* centre, long* r) const;
    DB_Circle* Circle() const { return static_cast<DB_Circle*>(m_hdr); }

    DBD_GeomHdr* m_hdr = nullptr;  // the geometry, or none
    long m_first = 0;              // first position of the range
    long m_last = -1;              // last position (before first when empty)
    long m_cur = -1;               // current position, -1 for none
    int m_kind = kNone;
};

// The polygon iterator narrowed to the points from begin to end.
class ODB_PolyCrossIter : public ODB_PolyGeomIter {
public:
    ODB_PolyCrossIter() = default;
    ODB_PolyCrossIter(const ODB_PolyCrossIter& o) : ODB_PolyGeomIter() { CopyRange(o); }
    ODB_PolyCrossIter& operator=(const ODB_PolyCrossIter& o)
    {
        CopyRange(o);
        return *this;
    }
    ODB_PolyCrossIter& operator=(const ODB_GeomCrossIter& o);
    // Parent and current of the source; the whole point array.
    ODB_PolyCrossIter& operator=(const ODB_PolyGeomIter& o)
    {
        ODB_PolyGeomIter::operator=(o);
        return *this;
    }
    ODB_PolyCrossIter& operator=(const ODB_GeomIter& o)
    {
        ODB_PolyGeomIter::operator=(o);
        return *this;
    }

    void SetBegId(long id);
    void SetEndId(long id);
    long GetBegId() const { return m_parent ? IndexOf(m_first) : 0; }
    long GetEndId() const { return m_parent ? IndexOf(m_last) : 0; }
    int IsStartArc() const { return m_parent && m_first && ArcOf(m_first) != nullptr; }
    int IsEndArc() const { return m_parent && m_last > m_first && ArcOf(m_last - 1) != nullptr; }

private:
    void CopyRange(const ODB_PolyCrossIter& o);
};

// The generic iterator narrowed to a range: point indices of a polygon,
// corner indices 0 .. 2 of a circle (an arc of it when begin < end).
class ODB_GeomCrossIter : public ODB_GeomIter {
public:
    ODB_GeomCrossIter() = default;
    // Binds to the source's whole geometry and takes only its current.
    ODB_GeomCrossIter(const ODB_GeomCrossIter& o) : ODB_GeomIter(o) {}
    ODB_GeomCrossIter& operator=(const ODB_GeomCrossIter& o)
    {
        TakeRange(o.m_hdr, o.m_first, o.m_last, o.m_cur, 1);
        return *this;
    }
    ODB_GeomCrossIter& operator=(const ODB_GeomIter& o)
    {
        TakeRange(o.GetParent(), o.GetFirstIndex(), o.GetLastIndex(), o.GetCurentId(), 1);
        return *this;
    }
    ODB_GeomCrossIter& operator=(const ODB_PolyGeomIter& o);
    ODB_GeomCrossIter& operator=(const ODB_PolyCrossIter& o);

    void SetBegId(long id);
    void SetEndId(long id);
    long GetBegId() const { return m_kind ? m_first : 0; }
    long GetEndId() const { return m_kind ? m_last : 0; }
    int IsStartArc() const;
    int IsEndArc() const;

private:
    // Binds to h; a polygon (or, with `circleFields`, a circle) takes the
    // given range and current.
    void TakeRange(DBD_GeomHdr* h, long first, long last, long cur, int circleFields);
};
