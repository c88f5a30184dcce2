// PELine, an open or closed path of typed vertices whose pieces are rebuilt on
// demand by PELineSegScan, and PEPoly, a clockwise outline with
// counter-clockwise voids.
#pragma once

#include "pe_list.h"
#include "pe_seg.h"

class PECircle;
class PEEllarc;
class PEEllipse;
class PERect;

class PELine : public PEList {
 public:
  ZEMPE_POOLED(ObjPELine)

  // 0 traces both sides of a closed line, anything else only its left side.
  enum ClosedStyle_T : int { ClosedBothSides = 0, ClosedLeftSide = 1 };

  PELine() = default;
  PELine(const GmPoint* pts, int n);
  PELine(const GmVertex* vtxs, int n);
  explicit PELine(const PESeg& seg);
  explicit PELine(const PECircle& c);
  explicit PELine(const PERect& r);
  explicit PELine(const PEEllarc& e);
  explicit PELine(const PEEllipse& e);
  explicit PELine(const PEList& segs);
  PELine(const PELine& o);
  PELine& operator=(const PELine& o);

  int AddVertex(long x, long y, GmVertex::Type type);
  int AddVertex(const GmPoint& p, GmVertex::Type type);
  int AddVertex(PEVertex* v);
  int InsertVertex(const GmPoint& p, GmVertex::Type type, PEVertex* before);
  int AddSeg(const PESeg& seg);
  int AddAnySeg(const PESeg* seg);
  int RemoveVertex(PEVertex* v);
  int DeleteVertex(PEVertex* v);
  void ChangeVtxtype(PEVertex* v, GmVertex::Type type);
  void Close();
  void Join(PELine* other, bool deleteOther);
  void RemoveCollinearVtxs();
  int GetSegCount() const;
  PEVertex* GetFirstVtx() const;
  PEVertex* GetLastVtx() const;
  int GetVtxCount() const { return static_cast<int>(count); }
  int GetCurvePointCount() const { return curvePointCount; }
  GmDPoint EndTangent(PESeg::EndLoc e) const;
  void InitFromSegList(const PEList& segs);

  PETypeId GetGeomType() const override { return PE_LINE; }
  int HasCurve() const override { return curvePointCount > 0; }
  PEGeom* Copy() const override;
  bool IsClosed() const override;
  zem_CLOCKDIR GetDir() const override;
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
  void Reverse() override;
  bool Valid() const override { return count > 1; }
  void Cleanup() override {}
  PEGeom* Sectorize(double tol) const override;
  int MakeEdges(PEList& out) const override;
  int MakeMonotoneEdges(PEList& out) const override;
  int MakePoly(long width, CornerStyle_T corner, EndCapStyle_T cap, PEList& out) const override;
  int Offset(double dist, CornerStyle_T corner, PEList& out) const override;
  double DistToPoint(const GmPoint& p, bool wantNearest, GmPoint* nearest) const override;
  bool GetEndPoints(GmPoint ends[2]) const override;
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
  void Clear() override;
  void Add(PEGeom* g) override;
  void Insert(PEGeom* g, PEGeom* before) override;
  PEGeom* Remove(PEGeom* g) override;
  PEGeom* Yank() override;
  void Join(PEList* other, bool deleteOther) override;

  // New with lines; the stroking and offset bodies belong to the stroker.
  virtual int OffsetEdges(double d, CornerStyle_T corner, PEList& edges, PEList* connectors) const;
  virtual int MillOffset(double d, CornerStyle_T corner, PEList& out) const;
  virtual double UnsignedDistToPoint(const GmPoint& p, bool wantNearest, GmPoint* nearest) const;

  // Stroking of lines into polygons (built by the stroker).
  PEPoly* TraceToPolygon(double width, CornerStyle_T corner, EndCapStyle_T cap, ClosedStyle_T closed) const;
  int TraceToPolygonEdges(double width, CornerStyle_T corner, EndCapStyle_T cap, ClosedStyle_T closed,
                          PEList& edges, PEList* connectors) const;

 protected:
  int curvePointCount = 0;  // member vertices whose type is not VtxPlain

 private:
  template <class Query>
  bool SnapOverSegs(const GmPoint& pick, GmPoint& out, GmPoint* second, Query q) const;
  // Rebuilds the line from pieces of its own, applying f to a copy of each;
  // a line of plain vertices instead has v applied to each vertex in place.
  template <class F, class V>
  void RebuildBySegs(F f, V v);
};

// Walks the pieces of a line, one rebuilt segment at a time, or the edges of
// any other geometry.
class PELineSegScan {
 public:
  ZEMPE_POOLED(ObjPELineSegScan)

  explicit PELineSegScan(const PELine* line);
  explicit PELineSegScan(const PEGeom* g);
  // The scan owns its vertex walk, current segment and edge list, so it is
  // not copied.
  PELineSegScan(const PELineSegScan&) = delete;
  PELineSegScan& operator=(const PELineSegScan&) = delete;
  virtual ~PELineSegScan();

  PESeg* operator++();
  PESeg* GetCurr() const { return current; }
  void Reset();

 private:
  void InitLine(const PELine* line);

  PELineVtxScan* vtxScan = nullptr;  // owned walk over the vertices (line mode)
  PESeg* current = nullptr;          // segment rebuilt last; owned
  const PEGeom* source = nullptr;    // the line or geometry walked
  PEList* segList = nullptr;         // owned edges of the geometry (edge-list mode)
  bool segListMode = false;          // true in edge-list mode
};

class PEPoly : public PELine {
 public:
  ZEMPE_POOLED(ObjPEPoly)

  // Bits of LinePolyTest.
  enum LinePolyRel : int { RelOnBoundary = 1, RelInside = 2, RelOutside = 4 };

  PEPoly() = default;
  PEPoly(const GmPoint* pts, int n);
  PEPoly(const GmVertex* vtxs, int n);
  explicit PEPoly(const PELine& line);
  explicit PEPoly(const PERect& r);
  explicit PEPoly(const PECircle& c);
  explicit PEPoly(const PEEllipse& e);
  PEPoly(const PEPoly& o);
  ~PEPoly() override;
  PEPoly& operator=(const PEPoly&) = delete;

  PEList* GetVoids() const { return voids; }
  int GetVoidCount() const { return voids ? static_cast<int>(voids->Count()) : 0; }
  void DeleteVoids();
  int AddVoid(PEGeom* g);
  PELine* Outline() const;
  Side PointInPoly(const GmPoint& p, double tol) const;
  LinePolyRel LinePolyTest(const PELine& line, int mask, double tol) const;
  zem_CLOCKDIR ComputeDirection() const;
  int OffsetPoly(double d, bool withVoids, CornerStyle_T corner, PEList& out) const;
  int Intersect(const PEPoly* other, PEList& out) const;
  int Merge(const PEPoly* other, PEList& out) const;
  int Minus(const PEPoly* other, PEList& out) const;
  int SubtractFrom(const PEPoly* other, PEList& out) const;
  int SmoothCorners(long radius, PEList& out) const;
  // Fills (built with the fill generators).
  void GenVecFills(const GmPoint& origin, double angle, long spacing, bool alongY, PEList& out) const;
  void GenDcodeFills(const GmPoint& origin, const GmPoint& grid, PEList& out) const;

  PETypeId GetGeomType() const override { return PE_POLY; }
  int HasCurve() const override;
  PEGeom* Copy() const override;
  bool IsClosed() const override { return true; }
  PEGeom* Transform(const GmMatrix& m) const override;
  void UniformTransform(const GmMatrix& m) override;
  void Move(const GmPoint& offset) override;
  void Rotate(double deg) override;
  void Mirror(const GmPoint& p, zem_AXIS axis) override;
  void Scale(double factor) override;
  PEGeom* Scale(double sx, double sy) const override;
  void Reverse() override;
  bool Valid() const override;
  PEGeom* Sectorize(double tol) const override;
  int MakeEdges(PEList& out) const override;
  int MakeMonotoneEdges(PEList& out) const override;
  int MakePoly(long width, CornerStyle_T corner, EndCapStyle_T cap, PEList& out) const override;
  int Offset(double dist, CornerStyle_T corner, PEList& out) const override;
  double DistToPoint(const GmPoint& p, bool wantNearest, GmPoint* nearest) const override;
  bool GetEndPoints(GmPoint ends[2]) const override;
  double GetLength() const override;
  double GetArea() const override;
  using PELine::Contains;
  bool Contains(const GmPoint& p, double tol) const override;
  void Dump(std::ostream& os, int indent) const override;
  void SaveContents(std::ostream& os, int indent) const override;
  bool ReadContents(std::istream& is) override;
  int OffsetEdges(double d, CornerStyle_T corner, PEList& edges, PEList* connectors) const override;
  // Over the outline and the voids.
  double UnsignedDistToPoint(const GmPoint& p, bool wantNearest, GmPoint* nearest) const override;

 protected:
  PELine* VoidToLine(const PEGeom* g) const;

 private:
  int OffsetCleanup(PEList& result) const;
  // Merges offset edges into polygons, cleans up spurious loops and moves
  // the result to out.
  int MergeOffsetEdges(PEList& edges, PEList& connectors, PEList& out) const;
  template <class F>
  double SumOverSectorEdges(F f) const;

  PEList* voids = nullptr;  // owned list of voids, made by the first AddVoid
};
