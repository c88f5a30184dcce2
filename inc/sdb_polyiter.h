// The polygon iterator: a cursor over the point array of one geometry record
// (a polygon or polyline of straight and arc segments, or a circle) through
// which the system reads, builds and edits it. It owns nothing; every edit
// goes through the record primitives, which journal it for undo, and the
// iterator re-derives its positions afterwards. Besides navigation and
// editing it carries the whole-segment and whole-polygon measures (monotonic
// arc splitting, y at x, distances, extents, moves, transforms, arc
// approximation, comparison, dumps) and the corner mitres.
#pragma once

#include <cstdint>
#include <cstdio>

#include "sdb_geom.h"
#include "sdb_poly.h"
#include "sysgeom.h"

class ODB_GeomIter;
class ODB_GeomCrossIter;
class ODB_Container;
class DBD_TextParent;
class SYS_String;
class SYS_Position;
class SYS_Transform;

class ODB_PolyGeomIter {
public:
    // Binding and identity.
    ODB_PolyGeomIter() = default;
    explicit ODB_PolyGeomIter(const SYS_GeomNode* node) { SetParent(node); }
    explicit ODB_PolyGeomIter(const SYS_GeomNode& node) { SetParent(&node); }
    ODB_PolyGeomIter(const ODB_GeomIter& g);
    ODB_PolyGeomIter(const ODB_PolyGeomIter& o) { Rebind(o.m_parent, o.m_cur ? o.IndexOf(o.m_cur) : -1); }
    ODB_PolyGeomIter& operator=(const ODB_PolyGeomIter& o);
    ODB_PolyGeomIter& operator=(const ODB_GeomIter& g);
    ODB_PolyGeomIter& operator=(const ODB_GeomCrossIter& g);
    ~ODB_PolyGeomIter() = default;

    void SetParent(const SYS_GeomNode* node);
    int GoTo(const SYS_GeomNode* node, const long& id, long offset);
    int GoToSeg(const SYS_GeomNode* node, const long& id, long offset);
    DBD_GeomHdr* operator->() const { return m_parent; }
    DBD_GeomHdr* GetParent() const { return m_parent; }
    bool operator==(const ODB_PolyGeomIter& o) const { return m_parent == o.m_parent && m_cur == o.m_cur; }
    bool operator!=(const ODB_PolyGeomIter& o) const { return !(*this == o); }
    int IsValid() const { return m_parent && m_cur; }
    void Invalidate() { m_cur = nullptr; }
    // Journals the block before a direct write; re-bases the positions when
    // the block moved. Returns what the record primitive returns.
    int RecordModifyData();

    // Navigation.
    int GetFirst();
    int GetFirstSeg();
    int GetNext();
    int GetNextSeg();
    int GetPrev();
    int GetPrevSeg() { return GetPrev(); }
    int GetLast();
    int GetLastSeg();
    int GoTo(const long& id, long offset);
    int GoToSeg(const long& id, long offset);
    int IsFirst() const { return m_cur && m_cur == m_first; }
    int IsLast() const { return m_cur && m_cur == m_last; }
    int IsFirstSeg() const { return m_cur && m_cur == m_first && m_first != m_last; }
    int IsLastSeg() const { return m_cur && m_cur + 1 == m_last; }

    // Indices and counts.
    long GetCurentId() const { return IndexOf(m_cur); }
    int GetPrevId(long* id) const;
    int GetNextId(long* id) const;
    int GetFirstId(long* id) const;
    int GetLastId(long* id) const;
    long GetPointCount() const { return m_parent ? m_parent->GetPointCount() : 0; }

    // Points.
    SYS_Point& GetPoint() const { return AsPoint(m_cur); }
    SYS_Point* GetPointPtr() const { return m_cur ? &AsPoint(m_cur) : nullptr; }
    int GetPoint(SYS_Point* p) const;
    SYS_Point& GetPrevPoint() const { return AsPoint(m_cur - 1); }
    SYS_Point& GetNextPoint() const { return AsPoint(m_cur + 1); }
    int GetPrevPoint(SYS_Point* p) const;
    int GetNextPoint(SYS_Point* p) const;
    SYS_Point* GetPrevPointPtr() const { return m_cur && m_cur != m_first ? &AsPoint(m_cur - 1) : nullptr; }
    SYS_Point* GetNextPointPtr() const { return m_cur && m_cur != m_last ? &AsPoint(m_cur + 1) : nullptr; }
    void SetPoint(const SYS_Point& p);
    void SetPrevPoint(const SYS_Point& p);
    void SetNextPoint(const SYS_Point& p);

    // Arcs: the segment starting at the current point; the Prev forms the
    // one ending at it.
    int IsArc() const { return m_cur && ArcOf(m_cur) != nullptr; }
    int IsPrevArc() const { return m_cur && m_cur != m_first && ArcOf(m_cur - 1) != nullptr; }
    int GetArc(SYS_Point* centre, long* radius) const;
    int GetPrevArc(SYS_Point* centre, long* radius) const;
    int GetArc(const int& which, SYS_Point* centre, long* radius) const;
    int GetArcCenter(SYS_Point* centre) const { return GetArc(centre, nullptr); }
    int GetArcRadius(long* radius) const { return GetArc(nullptr, radius); }
    int GetPrevArcCenter(SYS_Point* centre) const { return GetPrevArc(centre, nullptr); }
    int GetPrevArcRadius(long* radius) const { return GetPrevArc(nullptr, radius); }
    SYS_Point& GetArcCenter() const { return CentreOf(ArcOf(m_cur)); }
    int32_t& GetArcRadius() const { return ArcOf(m_cur)->radius; }
    SYS_Point& GetPrevArcCenter() const { return CentreOf(ArcOf(m_cur - 1)); }
    int32_t& GetPrevArcRadius() const { return ArcOf(m_cur - 1)->radius; }
    void CreateArc(const SYS_Point& centre, const long& radius) { MakeArc(0, centre, radius); }
    void CreatePrevArc(const SYS_Point& centre, const long& radius) { MakeArc(-1, centre, radius); }
    void DelArc() { DropArc(0); }
    void DelPrevArc() { DropArc(-1); }
    void SetArc(const SYS_Point& centre, const long& radius);
    void SetArcCenter(const SYS_Point& centre);
    void SetArcRadius(const long& radius);
    void SetPrevArc(const SYS_Point& centre, const long& radius);
    void SetPrevArcCenter(const SYS_Point& centre);
    void SetPrevArcRadius(const long& radius);
    int HasArcs() const { return m_parent && m_parent->HasArcs(); }
    long GetArcCount() const { return m_parent ? m_parent->GetArcCount() : 0; }

    // Record attributes.
    int IsCircle() const { return m_parent && m_parent->GetData()->IsCircle(); }
    int GetCircle(SYS_Point* centre, long* radius) const;
    SYS_Point GetCircleCenter() const;
    long GetCircleRadius() const;
    void SetCircleCenter(const SYS_Point& c);
    void SetCircleRadius(const long& r);
    void SetCircle(const SYS_Point& c, const long& r);
    int32_t& GetWidth() const { return m_parent->GetData()->width; }
    void SetWidth(const long& w) { m_parent->SetWidth(w); }
    int IsClockwise() const { return m_parent->IsClockwise(); }
    void SetClockwiseFlag(const int& on) { m_parent->SetClockwiseFlag(on); }
    int IsFilled() const { return m_parent->IsFilled(); }
    void SetFilledFlag(int on) { m_parent->SetFilledFlag(on); }
    int IsClosed() const;
    int IsClosedParent() const;
    int IsText() const { return m_parent && m_parent->IsText(); }
    DBD_TextParent* GetParentText() const;
    void GetText(SYS_String* text) const;
    long GetTextHeight() const;
    long GetTextWidth() const;
    SYS_Point GetTextOrigin() const;
    SYS_Position GetTextPosition() const;
    int GetContainer(ODB_Container* container) const;
    void Invert(long from, long to);

    // Display states: id -2 reads the header's flag, any other id asks the
    // interface node of the record's container.
    int IsErased(long id) const { return DisplayState(id, 18, 18); }
    int IsHighlighted(long id) const { return DisplayState(id, 20, 20); }
    int IsViewNetColored(long id) const { return DisplayState(id, 14, 14); }
    int IsGlued(long id) const { return DisplayState(id, 22, 22); }
    int IsLighted(long id) const { return DisplayState(id, 15, 15); }
    int IsSelected(long id) const { return DisplayState(id, 16, 23); }

    // Point marks at the current point.
    unsigned long GetGraFlag() const { return Marks() & DBD_MARK_ALL; }
    int IsSegSelected() const { return (Marks() & 1) != 0; }
    int IsCrnSelected() const { return (Marks() & 2) != 0; }
    int IsSegErased() const { return (Marks() & 4) != 0; }
    int IsCrnErased() const { return (Marks() & 8) != 0; }
    int IsSegHighlighted() const { return (Marks() & 16) != 0; }
    int IsCrnHighlighted() const { return (Marks() & 32) != 0; }
    int IsSegMitre() const { return (Marks() & DBD_MARK_MITRE) != 0; }
    int IsPrevSegMitre() const;
    int IsGraPartFlag() const { return m_parent && (m_parent->GetFlags() & DBD_GH_GRA_SUMMARY) != 0; }
    int SetSegSelected(const int& on, int ends) { return SetPartGraFlag(1, on, ends); }
    int SetCrnSelected(const int& on, int ends) { return SetPartGraFlag(2, on, ends); }
    void SetSegHighlighted(const int& on, int ends) { SetPartGraFlag(16, on, ends); }
    void SetSegErased(const int& on, int ends) { SetPartGraFlag(4, on, ends); }
    void SetCrnHighlighted(const int& on, int ends) { SetPartGraFlag(32, on, ends); }
    void SetCrnErased(const int& on, int ends) { SetPartGraFlag(8, on, ends); }
    int SetPartGraFlag(const unsigned long& flag, const int& on, int ends);
    void SetSegMitre(const int& on);

    // Editing: single points.
    void InsBefore(const SYS_Point& p);
    void InsAfterCrn(const SYS_Point& p);
    void InsAfterSeg(const SYS_Point& p);
    void AddCrnToTail(const SYS_Point& p);
    void AddArcCrnToTail(const SYS_Point& centre, long radius, const SYS_Point& end);
    void DelBefore();
    void DelAfterCrn();
    void DelAfterSeg();
    void DelCrn();
    // Editing: the points of src from its current point to index end (-1:
    // its last), taken out of src with move.
    void InsBefore(ODB_PolyGeomIter* src, long end, int move) { InsRange(kInsBefore, src, end, move); }
    void InsAfterCrn(ODB_PolyGeomIter* src, long end, int move) { InsRange(kInsAfterCrn, src, end, move); }
    void InsAfterSeg(ODB_PolyGeomIter* src, long end, int move) { InsRange(kInsAfterSeg, src, end, move); }
    void AddToTail(ODB_PolyGeomIter* src, long end, int move) { InsRange(kAddToTail, src, end, move); }

    // Direction and segment type (SYS_SegType values 0 .. 13).
    int GetNextDir() const;
    int GetPrevDir() const;
    SYS_SegType GetSegType(long tolerance) const;
    SYS_SegType GetPrevSegType(long tolerance) const;
    SYS_SegType GetSegType(const long& dx, const long& dy, const long& adx, const long& ady, long tolerance) const;

    // Measures, arcs and comparison.
    int MakeMonoArcs();
    void MakeAllMonoArcs();
    int GetYMinMax_for_x(long x, long* ymin, long* ymax) const;
    void SQGetDistSegToPoint(const SYS_Point& p, double* sqDist, SYS_Point* nearest) const;
    void GetDistSegToPoint(const SYS_Point& p, double* dist, SYS_Point* nearest) const;
    int SQCheckDistSegToPoint(const SYS_Point& p, double* sqLimit, SYS_Point* nearest) const;
    int CheckDistSegToPoint(const SYS_Point& p, double* limit, SYS_Point* nearest) const;
    int IsPointInSeg(const SYS_Point& p, long tolerance) const;
    void GetExtents(SYS_Box* box, int withWidth);
    void GetSegExtents(SYS_Box* box, int withWidth) const;
    void GetCrnExtents(SYS_Box* box, int withWidth);
    void Move(const SYS_Point& delta);
    void MoveSeg(const SYS_Point& delta);
    void LinConvGeom(const SYS_Transform& t);
    void LinConvSeg(const SYS_Transform& t);
    int ApproximateArc(const SYS_Point& start, const SYS_Point& end, const SYS_Point& centre, long radius, int mode,
                       double tolerance);
    int ApproximateAllArcs(int mode, double tolerance);
    int ApproximateArc(int mode, LCC_Vector<SYS_Point>* out, double tolerance) const;
    int ApproximateAllArcs(int mode, LCC_Vector<SYS_Point>* out, double tolerance);
    int IsArcValid() const;
    int CompareGeometry(ODB_PolyGeomIter& other, long tolerance);
    void DumpObject(FILE* file) const;
    void Draw() const;
    void DrawObject() const;

    // Corner mitres (codes in sdb_mitre.cpp).
    int AddCrnMitre(double factor, int mode);
    int AddMitres(double factor, int mode);
    void DelCrnMitre();
    void DelMitres();
    void FindMitres(double factor);

protected:
    friend class SGU;  // inserts approximation points with one opening

    enum InsPlace { kInsBefore, kInsAfterCrn, kInsAfterSeg, kAddToTail };

    static SYS_Point& AsPoint(DBD_GeomPoint* p) { return *reinterpret_cast<SYS_Point*>(p); }
    static SYS_Point& CentreOf(DBD_GeomArc* a) { return *reinterpret_cast<SYS_Point*>(a); }
    static DBD_GeomArc* ArcOf(const DBD_GeomPoint* p);
    DBD_GeomPoint* Base() const { return m_parent->GetFirstPoint(); }
    long IndexOf(const DBD_GeomPoint* p) const { return p ? static_cast<long>(p - Base()) : -1; }
    DBD_GeomPoint* At(long i) const { return Base() + i; }
    // Binds to a record with the whole point range and current at index cur
    // (-1: none; clipped to the range).
    void Rebind(DBD_GeomHdr* parent, long cur);
    // Rebuilds the positions from indices after the block may have moved.
    void Place(long first, long last, long cur);
    uint32_t Marks() const;
    int DisplayState(long id, int headerBit, int nodeBit) const;
    // The answer of the container's interface node for id.
    unsigned long NodeGraFlag(long id) const;
    void MakeArc(int which, const SYS_Point& centre, long radius);
    void DropArc(int which);
    void WriteArc(int which, const SYS_Point* centre, const long* radius);
    void InsertAt(long index, const SYS_Point& p, int keepCurrentOnItsPoint);
    void InsRange(InsPlace place, ODB_PolyGeomIter* src, long end, int move);
    void DeleteAt(long index, long newCur);

    DBD_GeomHdr* m_parent = nullptr;  // the record, or none
    DBD_GeomPoint* m_first = nullptr; // first point of the range
    DBD_GeomPoint* m_last = nullptr;  // last point of the range (before first when empty)
    DBD_GeomPoint* m_cur = nullptr;   // current point, or none
};
