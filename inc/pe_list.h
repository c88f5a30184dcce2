// PEList, the owning container geometry of the polygon engine; the scans that
// walk lists, line vertices and polygon voids; PEVertex, one typed vertex as
// a geometry.
#pragma once

#include <cstdint>

#include "pe_geom.h"

// Lets a chain of geometries be handled as one geometry: PEList implements the PEGeom operations
// itself, so a list can stand wherever a single shape is expected, even as a member of another
// list. The scans keep their position outside the list, so several can walk the same list at once.
// A fresh PEListScan stands before the first member and must be advanced before it has a current
// one. PEVertex gives a bare GmVertex the same interface, which is what allows it to be a member.
// Objects made with new come from a pool per class, and new answers null when that pool cannot
// grow, so callers have to test the result.
class PELine;
class PEPoly;

class PEList : public PEGeom {
 public:
  ZEMPE_POOLED(ObjPEList)

  PEList() = default;
  // The list owns its members, so a memberwise copy would leave two lists deleting the same
  // objects; copying has to duplicate the members.
  PEList(const PEList& o);
  ~PEList() override;
  // Replaces the members with copies of the other list's; the links stay.
  PEList& operator=(const PEList& o);

  bool IsEmpty() const { return count == 0; }
  unsigned Count() const { return count; }
  // A const list still hands out non-const members: constness covers the chain, not the shapes in
  // it.
  PEGeom* GetFirst() const { return first; }
  PEGeom* GetLast() const { return last; }
  double DistToAny(const PEGeom* other, GmPoint& onMember, GmPoint& onOther) const;

  PETypeId GetGeomType() const override { return PE_LIST; }
  int HasCurve() const override;
  PEGeom* Copy() const override;
  bool IsClosed() const override;
  GmBbox ApproxBounds() const override;
  GmBbox Bounds() const override;
  GmBbox Extremes(GmPoint& left, GmPoint& top, GmPoint& right, GmPoint& bottom) const override;
  PEGeom* Transform(const GmMatrix& m) const override;
  void UniformTransform(const GmMatrix& m) override;
  void Move(const GmPoint& offset) override;
  void Rotate(double deg) override;
  void Mirror(const GmPoint& p, zem_AXIS axis) override;
  void Scale(double factor) override;
  // Unlike Scale(factor), which returns nothing, this overload is const and delivers its outcome
  // as the return value, so a call that ignores the result is lost.
  PEGeom* Scale(double sx, double sy) const override;
  void Reverse() override;
  // Answers false whatever the members are, so it says nothing about them; test the members one by
  // one instead.
  bool Valid() const override { return false; }
  void Cleanup() override;
  PEGeom* Sectorize(double tol) const override;
  int MakeEdges(PEList& out) const override;
  int MakeMonotoneEdges(PEList& out) const override;
  int MakePoly(long width, CornerStyle_T corner, EndCapStyle_T cap, PEList& out) const override;
  int Offset(double dist, CornerStyle_T corner, PEList& out) const override;
  double DistToPoint(const GmPoint& p, bool wantNearest, GmPoint* nearest) const override;
  bool GetEndPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  bool GetVertexPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  bool GetSegMidPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  bool GetTangentPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  bool GetNearestPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  bool GetCenterPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  bool GetPerpendicularPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out,
                             GmPoint* second) const override;
  double GetLength() const override;
  bool Touch(const PEGeom* other) const override;
  bool Contains(const PEGeom* other) const override;
  bool Contains(const GmPoint& p, double tol) const override;
  bool Overlaps(const PEGeom* other) const override;
  void Dump(std::ostream& os, int indent) const override;
  void SaveContents(std::ostream& os, int indent) const override;
  bool ReadContents(std::istream& is) override;

  // New with lists.
  virtual void Clear();
  // The links live in the member itself, so a geometry can be in only one list at a time and must
  // leave its old list before it is added to another.
  virtual void Add(PEGeom* g);
  virtual void Insert(PEGeom* g, PEGeom* before);
  virtual PEGeom* Remove(PEGeom* g);
  virtual PEGeom* Yank();
  virtual void Join(PEList* other, bool deleteOther);

 protected:
  // Unlinks a member without deleting it; the member's links stay.
  PEGeom* Unlink(PEGeom* g);
  // The raw helpers are protected and not virtual, so a call to one is not redirected to an
  // override in a derived class, as a call to Add or Insert can be.
  void AppendRaw(PEGeom* g);
  void InsertRaw(PEGeom* g, PEGeom* before);
  void SpliceFrom(PEList& other);

  // The three fields must change together, because IsEmpty looks at count alone while walks start
  // from first. With one member, first equals last and count is 1; after its removal both are null
  // and count is 0.
  PEGeom* first = nullptr;  // first member, null when empty
  PEGeom* last = nullptr;   // last member, null when empty
  uint32_t count = 0;       // number of members

 private:
  // Asks every member one snap query; the answer nearest the pick wins.
  template <class Query>
  bool SnapOverMembers(const GmPoint& pick, GmPoint& out, GmPoint* second, Query q) const;
};

class PEListScan {
 public:
  // Each scan class names its own pool. One that merely inherited these operators would draw from
  // its base's pool, which refuses objects larger than its stride.
  ZEMPE_POOLED(ObjPEListScan)

  explicit PEListScan(const PEList* l) : list(l) {}
  // Virtual so that deleting through a PEListScan pointer picks the derived class's operator
  // delete and returns the object to the pool it came from.
  virtual ~PEListScan() = default;

  // Keeps the list, so the same scan can walk it again from the start.
  void Reset() {
    started = 0;
    current = nullptr;
  }
  PEGeom* operator++();
  PEGeom* GetCurr() const { return current; }
  // False both before the first advance and after the last member, so a loop has to advance first
  // and test afterwards.
  bool InProgress() const { return started != 0 && current != nullptr; }
  const PEList* GetList() const { return list; }

 protected:
  const PEList* list;         // the list walked; null gives nothing
  // A borrowed pointer: deleting the current member during a walk leaves it dangling.
  PEGeom* current = nullptr;  // current member
  // Needed because current is null both before the first member and past the last; this tells the
  // two apart.
  int started = 0;            // 0 before the first advance
};

class PEVertex;

class PELineVtxScan : public PEListScan {
 public:
  ZEMPE_POOLED(ObjPELineVtxScan)
  explicit PELineVtxScan(const PELine* line);
  // Hides the base operator rather than overriding it, so advancing through a PEListScan reference
  // runs the base version and yields a plain PEGeom.
  PEVertex* operator++();
  PEVertex* GetCurr() const;
};

class PEVoidScan : public PEListScan {
 public:
  ZEMPE_POOLED(ObjPEVoidScan)
  explicit PEVoidScan(const PEPoly* poly);
};

// The polygon itself first, then each of its voids.
class PELineScan {
 public:
  // Not a PEListScan, because the polygon is not a member of its own void list. For a polygon with
  // two voids the walk gives the polygon, the first void, then the second.
  ZEMPE_POOLED(ObjPELineScan)
  explicit PELineScan(const PEPoly* p);
  virtual ~PELineScan() = default;
  const PEGeom* operator++();
  const PEGeom* GetCurr() const;
  void Reset();

 private:
  // Declared before poly and so constructed first; its initializer must use the constructor's
  // argument, not the poly member.
  PEVoidScan voidScan;  // walk over the voids once the polygon is yielded
  const PEPoly* poly;   // the polygon
  // Position is held here and in voidScan, so a restart has to rewind both.
  int started = 0;      // the polygon has been yielded
};

class PEVertex : public PEGeom {
 public:
  ZEMPE_POOLED(ObjPEVertex)

  PEVertex() = default;
  PEVertex(int32_t x, int32_t y, GmVertex::Type type) : vtx(x, y, type) {}
  PEVertex(const GmPoint& p, GmVertex::Type type) : vtx(p, type) {}
  explicit PEVertex(const GmVertex& v) : vtx(v) {}
  PEVertex(const PEVertex& o) = default;
  PEVertex& operator=(const PEVertex& o) = default;

  const GmVertex& GetGmVtx() const { return vtx; }
  void SetGmVtx(const GmVertex& v) { vtx = v; }
  int32_t X() const { return vtx.X(); }
  int32_t Y() const { return vtx.Y(); }
  GmPoint GetLoc() const { return vtx.GetLoc(); }
  void SetLoc(const GmPoint& p) { vtx.SetLoc(p); }
  GmVertex::Type GetType() const { return static_cast<GmVertex::Type>(vtx.GetType()); }
  void SetType(GmVertex::Type t) { vtx.SetType(t); }
  bool IsCurvePoint() const { return vtx.IsCurvePoint(); }
  void SaveContentsInline(std::ostream& os) const;

  PETypeId GetGeomType() const override { return PE_VTX; }
  // Stays 0 even when IsCurvePoint is true: a lone point draws no curve, whatever its type.
  int HasCurve() const override { return 0; }
  PEGeom* Copy() const override;
  bool IsClosed() const override { return false; }
  GmBbox ApproxBounds() const override;
  GmBbox Bounds() const override;
  GmBbox Extremes(GmPoint& left, GmPoint& top, GmPoint& right, GmPoint& bottom) const override;
  PEGeom* Transform(const GmMatrix& m) const override;
  void UniformTransform(const GmMatrix& m) override;
  void Move(const GmPoint& offset) override;
  void Rotate(double deg) override;
  void Mirror(const GmPoint& p, zem_AXIS axis) override;
  void Scale(double factor) override;
  PEGeom* Scale(double sx, double sy) const override;
  // A single point has no direction, so there is nothing to reverse.
  void Reverse() override {}
  bool Valid() const override { return true; }
  void Cleanup() override {}
  PEGeom* Sectorize(double tol) const override;
  // A point has no edges: the list passed in is left untouched and the answer is 0.
  int MakeEdges(PEList&) const override { return 0; }
  int MakeMonotoneEdges(PEList&) const override { return 0; }
  int MakePoly(long width, CornerStyle_T corner, EndCapStyle_T cap, PEList& out) const override;
  double DistToPoint(const GmPoint& p, bool wantNearest, GmPoint* nearest) const override;
  void Dump(std::ostream& os, int indent) const override;
  void SaveContents(std::ostream& os, int indent) const override;
  bool ReadContents(std::istream& is) override;

 private:
  // The only state added to PEGeom, which is why the defaulted copy operations are enough here,
  // unlike in PEList.
  GmVertex vtx;  // location and vertex type
};
