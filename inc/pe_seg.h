// The pieces of an outline and the closed primitive shapes of the polygon
// engine: PESeg (straight segment, base of every curved piece), PEArc
// (circular arc), PECircle and PERect; and the two pair dispatchers SegXs
// (crossings of two pieces) and GeomDist (distance of two geometries).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "pe_geom.h"

class PEArc;
class PEBezier;
class PEEllarc;
class PELine;
class SegXs;

class PESeg : public PEGeom {
 public:
  ZEMPE_POOLED(ObjPESeg)

  enum EndLoc : int { Start = 0, End = 1 };
  enum Alignment : int { AlignHoriz = 0, AlignDiag = 1, AlignVert = 2, AlignAntiDiag = 3, AlignOther = 4 };
  enum Rank : int { RankSeg = 0, RankArc = 1, RankEllarc = 2, RankBezier = 3 };

  PESeg() = default;
  PESeg(long x0, long y0, long x1, long y1);
  PESeg(const GmVertex& v0, const GmVertex& v1);
  PESeg(const PESeg& o) = default;
  PESeg& operator=(const PESeg& o) = default;

  PETypeId GetGeomType() const override { return PE_SEG; }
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
  void Reverse() override;
  bool Valid() const override;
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
  bool GetNearestPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  bool GetPerpendicularPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out,
                             GmPoint* second) const override;
  double GetLength() const override;
  void Dump(std::ostream& os, int indent) const override;
  void SaveContents(std::ostream& os, int indent) const override;
  bool ReadContents(std::istream& is) override;

  // New with pieces.
  virtual Rank GetSegRank() const { return RankSeg; }
  virtual bool ParsAbsolute() const { return false; }
  // The defining vertices (start, inner points, end); at most five.
  virtual int GetDefVtxs(GmVertex out[5]) const;
  virtual int NumDefPts() const { return 2; }
  virtual bool IsMonotone() const;
  virtual double PointProject(const GmPoint& p) const;
  virtual double PointInvert(const GmPoint& p) const;
  virtual double EndParameter(EndLoc e) const;
  virtual void ParameterRange(double& start, double& end) const;
  virtual GmDPoint EndTangent(EndLoc e) const;
  virtual GmDPoint GetTangent(double t) const;
  virtual GmDPoint EndNormal(EndLoc e) const;
  virtual double EndCurvature(EndLoc e) const;
  virtual bool OffsetEnds(double d, GmDPoint& out0, GmDPoint& out1) const;
  virtual GmPoint Evaluate(double t) const;
  virtual bool ParInRange(double t) const;
  virtual bool ParsEqual(double a, double b) const;
  virtual bool ParPrecedes(double a, double b) const;
  virtual int PointOnSeg(const GmPoint& p, double tol) const;
  virtual bool GetYIntercept(double y, double& x) const;
  virtual bool IsFlat(double tol) const;
  virtual PESeg* ParSplit(double t, bool firstPartWanted);
  virtual PESeg* MonotoneSplit(bool firstPartWanted);
  virtual PESeg* IntSplit(double& t);
  virtual bool Join(const PESeg* other);
  virtual bool IsIdentical(const PESeg* other) const;
  virtual bool DoIsIdentical(const PEBezier* other) const;
  virtual bool DoIsIdentical(const PEEllarc* other) const;
  virtual bool DoIsIdentical(const PEArc* other) const;
  virtual bool DoIsIdentical(const PESeg* other) const;
  virtual GmBbox BoundsIfTapered(long w0, long w1) const;
  virtual int OffsetEdges(double d, CornerStyle_T corner, PEList& out, PEList* connectors) const;
  virtual double DistToSeg(const PESeg* other, GmPoint& mine, GmPoint& theirs) const;

  GmPoint GetEndLoc(EndLoc e) const { return end[e].GetLoc(); }
  const GmVertex& GetEndVtx(EndLoc e) const { return end[e]; }
  void SetEndVtx(EndLoc e, const GmVertex& v) { end[e] = v; }
  bool HasEndLoc(const GmPoint& p) const;
  bool CommonEndPt(const PESeg& other, GmPoint& pt, int& mine, int& theirs, long tol) const;
  bool BothEndsCommon(const PESeg& other, GmPoint& p0, GmPoint& p1, int mine[2], int theirs[2], long tol) const;
  double AngleDegrees() const;
  Alignment GetAlignment() const;
  GmDPoint ExtendedSegPt(double d) const;
  bool IsParallelTo(const PESeg& o) const;
  bool IsPerpendicularTo(const PESeg& o) const;
  GmDPoint NormalVector(const GmPoint& p) const;
  int SegCrossings(const PESeg* other, SegXs& xs) const;
  int IntersectSeg(const PESeg& other, GmPoint pts[2], double par[2], double otherPar[2], bool& coincident) const;
  // IntersectSeg; plain says both are plain segments (rank 0), whose bounds
  // and parameters then come from their ends without virtual calls.
  int IntersectChords(const PESeg& other, GmPoint pts[2], double par[2], double otherPar[2], bool& coincident,
                      bool plain) const;
  void SortParameters(const double* pars, short* idx, int n) const;

  // Shared by the intersection routines of the curved pieces.
  static bool SnapIntersectionToEnd(GmPoint* pts, int count, const GmPoint& endPt);
  static bool NewIntersection(const GmPoint& p, double t, double u, GmPoint* pts, int& count, double* par,
                              double* otherPar, int capacity);
  int CheckMatchingEnds(const PESeg& other, GmPoint* pts, int& count, double* par, double* otherPar,
                        int capacity) const;

 protected:
  virtual bool CheckIfMonotone(double& splitAt) const;
  virtual double DoDistToSeg(const PESeg* other, GmPoint& mine, GmPoint& theirs) const;
  virtual double DoDistToCurvedSeg(const PESeg* other, GmPoint& mine, GmPoint& theirs) const;
  int SortCollinearSegs(const PESeg& other, GmPoint pts[2], double par[2], double otherPar[2],
                        bool& coincident) const;
  double SeedDistToCurvedSeg(const PESeg* other, GmPoint& mine, GmPoint& theirs) const;

  GmVertex end[2];           // start (EndLoc 0) and end (EndLoc 1)
  mutable int monotone = 2;  // 2 not computed yet, 1 monotone, 0 not monotone
  mutable double splitPar = 0.0;  // where a non-monotone piece is split
};

class PEArc : public PESeg {
 public:
  ZEMPE_POOLED(ObjPEArc)

  PEArc() = default;
  PEArc(const GmPoint& centre, long radius, const GmPoint& start, const GmPoint& end, zem_CLOCKDIR dir);
  PEArc(const GmPoint& p1, const GmPoint& p2, const GmPoint& p3);
  // The polyline encoding: the third point holds the radius in x and the
  // direction in y.
  PEArc(const GmPoint& start, const GmPoint& centre, const GmPoint& radiusDir, const GmPoint& end);
  PEArc(const PEArc& o) = default;
  PEArc& operator=(const PEArc& o) = default;

  PETypeId GetGeomType() const override { return PE_ARC; }
  int HasCurve() const override { return 1; }
  PEGeom* Copy() const override;
  bool IsClosed() const override;
  zem_CLOCKDIR GetDir() const override { return dir; }
  GmBbox ApproxBounds() const override;
  GmBbox Bounds() const override;
  GmBbox Extremes(GmPoint& left, GmPoint& top, GmPoint& right, GmPoint& bottom) const override;
  PEGeom* Transform(const GmMatrix& m) const override;
  // Moves, turns, mirrors and scales the whole arc (centre and radius too).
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
  bool GetSegMidPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  bool GetTangentPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  bool GetNearestPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  bool GetCenterPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  bool GetPerpendicularPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out,
                             GmPoint* second) const override;
  double GetLength() const override;
  void Dump(std::ostream& os, int indent) const override;
  void SaveContents(std::ostream& os, int indent) const override;
  bool ReadContents(std::istream& is) override;

  Rank GetSegRank() const override { return RankArc; }
  bool ParsAbsolute() const override { return true; }
  int GetDefVtxs(GmVertex out[5]) const override;
  int NumDefPts() const override { return 4; }
  double PointProject(const GmPoint& p) const override;
  double PointInvert(const GmPoint& p) const override;
  double EndParameter(EndLoc e) const override;
  void ParameterRange(double& start, double& end) const override;
  GmDPoint EndTangent(EndLoc e) const override;
  GmDPoint GetTangent(double t) const override;
  GmDPoint EndNormal(EndLoc e) const override;
  double EndCurvature(EndLoc e) const override;
  bool OffsetEnds(double d, GmDPoint& out0, GmDPoint& out1) const override;
  GmPoint Evaluate(double t) const override;
  bool ParInRange(double t) const override;
  bool ParsEqual(double a, double b) const override;
  bool ParPrecedes(double a, double b) const override;
  int PointOnSeg(const GmPoint& p, double tol) const override;
  bool GetYIntercept(double y, double& x) const override;
  bool IsFlat(double tol) const override;
  PESeg* ParSplit(double t, bool firstPartWanted) override;
  PESeg* MonotoneSplit(bool firstPartWanted) override;
  PESeg* IntSplit(double& t) override;
  bool IsIdentical(const PESeg* other) const override;
  bool DoIsIdentical(const PEBezier* other) const override;
  bool DoIsIdentical(const PEEllarc* other) const override;
  bool DoIsIdentical(const PEArc* other) const override;
  bool DoIsIdentical(const PESeg* other) const override;
  GmBbox BoundsIfTapered(long w0, long w1) const override;
  int OffsetEdges(double d, CornerStyle_T corner, PEList& out, PEList* connectors) const override;
  double DistToSeg(const PESeg* other, GmPoint& mine, GmPoint& theirs) const override;
  virtual double DistToArc(const PEArc* other, GmPoint& mine, GmPoint& theirs) const;

  const GmPoint& GetCenter() const { return centre; }
  long GetRadius() const { return radius; }
  void GetEndsSorted(GmPoint& first, GmPoint& second, zem_CLOCKDIR order) const;
  double SubtendedAngleDegrees() const;
  GmDPoint TangentVector(const GmPoint& p) const;
  GmDPoint NormalVector(const GmPoint& p) const;
  GmPoint CalcIntVtx() const;
  PESeg* MonotoneParSplit(double t, bool firstPartWanted);
  // The result arrays have room for four crossings.
  int IntersectSeg(const PESeg& seg, GmPoint pts[], double par[], double segPar[]) const;
  int IntersectArc(const PEArc& arc, GmPoint pts[], double par[], double otherPar[], bool& coincident) const;
  int SortCoincidentArcs(const PEArc& arc, GmPoint pts[], double par[], double otherPar[]) const;
  static PEArc* CreateArc3Pt(const GmPoint& p1, const GmPoint& p2, const GmPoint& p3);

 protected:
  bool CheckIfMonotone(double& splitAt) const override;

 private:
  int MakeMonotoneEdgesTo(PEList& out, int depth) const;
  // The candidate on the arc (nearer the pick when both are), with a point
  // on its tangent.
  bool PickOnArc(const GmPoint cand[2], const GmPoint& pick, GmPoint& out, GmPoint* second) const;
  void CalcCenterRadius(const GmPoint& p1, const GmPoint& p2, const GmPoint& p3);
  // Angles of the ends seen from the centre in counter-clockwise order, the
  // second raised by a turn when below the first.
  void SortedEndAngles(double& a0, double& a1) const;

  GmPoint centre;                // centre
  int32_t radius = 0;            // database units
  zem_CLOCKDIR dir = zem_CCW;    // direction of travel
};

class PECircle : public PEGeom {
 public:
  ZEMPE_POOLED(ObjPECircle)

  PECircle() = default;
  PECircle(const GmPoint& c, long r, zem_CLOCKDIR d) : centre(c), radius(static_cast<int32_t>(r)), dir(d) {}
  PECircle(const PECircle& o) = default;
  PECircle& operator=(const PECircle& o) = default;

  PETypeId GetGeomType() const override { return PE_CIRCLE; }
  int HasCurve() const override { return 1; }
  PEGeom* Copy() const override;
  bool IsClosed() const override { return true; }
  zem_CLOCKDIR GetDir() const override { return dir; }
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
  bool Valid() const override { return radius > 0; }
  void Cleanup() override;
  PEGeom* Sectorize(double tol) const override;
  int MakeEdges(PEList& out) const override;
  int MakeMonotoneEdges(PEList& out) const override;
  int MakePoly(long width, CornerStyle_T corner, EndCapStyle_T cap, PEList& out) const override;
  int Offset(double dist, CornerStyle_T corner, PEList& out) const override;
  double DistToPoint(const GmPoint& p, bool wantNearest, GmPoint* nearest) const override;
  bool GetTangentPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  bool GetNearestPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  bool GetCenterPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  bool GetPerpendicularPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out,
                             GmPoint* second) const override;
  double GetLength() const override;
  double GetArea() const override;
  using PEGeom::Contains;
  bool Contains(const GmPoint& p, double tol) const override;
  void Dump(std::ostream& os, int indent) const override;
  void SaveContents(std::ostream& os, int indent) const override;
  bool ReadContents(std::istream& is) override;

  const GmPoint& GetCenter() const { return centre; }
  void SetCenter(const GmPoint& c) { centre = c; }
  long GetRadius() const { return radius; }
  Side PointInCircle(const GmPoint& p, double tol) const;
  double DistToDPoint(const GmDPoint& p) const;
  double DistToSegLine(const GmDPoint& p1, const GmDPoint& p2, GmPoint& onCircle, GmPoint& onLine) const;
  double DistToCircle(const PECircle& other, GmPoint& onThis, GmPoint& onOther) const;
  int IntersectSegLine(const GmDPoint& p1, const GmDPoint& p2, GmDPoint pts[2]) const;
  int IntersectSeg(const PESeg& seg, GmPoint pts[2], double angles[2], double segPar[2]) const;
  int IntersectCircle(const PECircle& other, GmPoint pts[2], double angles[2], double otherAngles[2],
                      bool& coincident) const;

 private:
  GmPoint centre;              // centre
  int32_t radius = 0;          // database units
  zem_CLOCKDIR dir = zem_CKW;  // direction of travel
};

class PERect : public PEGeom {
 public:
  ZEMPE_POOLED(ObjPERect)

  PERect() = default;
  PERect(const GmPoint& c, const GmPoint& firstOff, const GmPoint& secondOff)
      : centre(c), firstCorner(firstOff), secondCorner(secondOff) {}
  // The box spanned by two opposite corners.
  static PERect FromCorners(const GmPoint& a, const GmPoint& b);
  explicit PERect(const GmBbox& box) { Init(box); }
  PERect(const PERect& o) = default;
  PERect& operator=(const PERect& o) = default;

  PETypeId GetGeomType() const override { return PE_RECT; }
  int HasCurve() const override { return 0; }
  PEGeom* Copy() const override;
  bool IsClosed() const override { return true; }
  zem_CLOCKDIR GetDir() const override;
  GmBbox ApproxBounds() const override;
  GmBbox Bounds() const override;
  GmBbox Extremes(GmPoint& left, GmPoint& top, GmPoint& right, GmPoint& bottom) const override;
  PEGeom* Transform(const GmMatrix& m) const override;
  void Move(const GmPoint& offset) override;
  void Rotate(double deg) override;
  void Mirror(const GmPoint& p, zem_AXIS axis) override;
  void Scale(double factor) override;
  PEGeom* Scale(double sx, double sy) const override;
  void Reverse() override;
  bool Valid() const override;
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
  double GetArea() const override;
  using PEGeom::Contains;
  bool Contains(const GmPoint& p, double tol) const override;
  void Dump(std::ostream& os, int indent) const override;
  void SaveContents(std::ostream& os, int indent) const override;
  bool ReadContents(std::istream& is) override;
  virtual bool GetCenterPoint(GmPoint& out) const;

  const GmPoint& GetCenter() const { return centre; }
  void SetCenter(const GmPoint& c) { centre = c; }
  const GmPoint& GetFirstCorner() const { return firstCorner; }
  void SetFirstCorner(const GmPoint& p) { firstCorner = p; }
  const GmPoint& GetSecondCorner() const { return secondCorner; }
  void SetSecondCorner(const GmPoint& p) { secondCorner = p; }
  int AxisAligned() const;
  long RectWidth() const;
  long RectHeight() const;
  double GetAngle() const;
  void GetPointList(GmPoint pts[4]) const;
  Side PointInRect(const GmPoint& p, double tol) const;

 private:
  void Init(const GmBbox& box);
  PERect AlignedRect() const;
  GmPoint ToAlignedFrame(const GmPoint& p) const;
  Side OPointInRect(const GmPoint& p, double tol) const;
  double ODistToPoint(const GmPoint& p, bool wantNearest, GmPoint* nearest) const;
  int OversizeSquare(double d, PEList& out) const;
  // The corners in order (the first repeated) and each side offset by d,
  // from P[k] to Q[k].
  void OffsetSides(double d, GmPoint c[5], GmPoint P[4], GmPoint Q[4]) const;
  int OversizeRounded(double d, PEList& out) const;
  int OversizeChamfered(double d, PEList& out) const;
  template <class Query>
  bool SnapOverEdges(const GmPoint& pick, GmPoint& out, GmPoint* second, Query q) const;

  // The offsets that the saved form (unrotated first corner offset, angle)
  // gives, rounded as reading rounds them.
  static void OffsetsOfSavedForm(const GmPoint& offset, double angle, GmPoint& first, GmPoint& second);

  GmPoint centre;        // centre
  GmPoint firstCorner;   // offset of the first corner from the centre
  GmPoint secondCorner;  // offset of the next corner from the centre
  // The saved form this rectangle was read in. Offsets turned and rounded
  // cannot always be turned back to the form they came from, so the form
  // read is saved again for as long as it still gives the offsets.
  GmPoint readOffset;     // unrotated first corner offset
  double readAngle = 0;   // degrees
  bool hasReadForm = false;
};

// Crossings of two pieces, at most nine, with their parameters on both pieces
// and their order of travel along each.
class SegXs {
 public:
  ZEMPE_POOLED(ObjSegXs)

  enum SegId : int { First = 0, Second = 1 };
  static constexpr int kMax = 9;

  SegXs();
  SegXs(const SegXs&) = default;
  SegXs& operator=(const SegXs&) = default;

  int SegXSeg(const PESeg* first, const PESeg* second);
  // SegXSeg of the straight pieces a0 -> a1 and b0 -> b1, taken from their
  // ends alone where those settle it: the answer SegXSeg would give (0 when
  // the pieces surely do not meet; 1 when they meet only at a shared end,
  // which is then the one crossing with its end parameters, or when each
  // surely has its ends on both sides of the other, with the crossing of
  // the two lines), or -1 when the full test is needed.
  // Inline: most pairs are settled by its first test, without a call.
  int StraightShortcut(const GmPoint& a0, const GmPoint& a1, const GmPoint& b0, const GmPoint& b1);
  // An end within this distance of the other straight piece's line lies on it.
  static constexpr double kOnLine = 1.0;
  int Count() const { return count; }
  bool Coincident() const { return coincident; }
  GmPoint GetXPt(int i) const;
  void SetXPt(int i, const GmPoint& p);
  bool GetXPt(SegId which, int i, GmPoint& pt, double& t) const;
  bool GetPar(SegId which, const GmPoint& pt, double& t) const;

 private:
  using Routine = void (*)(SegXs& xs, const PESeg* a, const PESeg* b);
  static int GetFctPos(const PESeg* a, const PESeg* b, bool& swap);
  static void LoadFctTbl();
  void SwapResults();
  static void DoSegXSeg(SegXs&, const PESeg*, const PESeg*);
  static void DoArcXSeg(SegXs&, const PESeg*, const PESeg*);
  static void DoArcXArc(SegXs&, const PESeg*, const PESeg*);
  static void DoEllXSeg(SegXs&, const PESeg*, const PESeg*);
  static void DoEllXArc(SegXs&, const PESeg*, const PESeg*);
  static void DoEllXEll(SegXs&, const PESeg*, const PESeg*);
  static void DoBezXSeg(SegXs&, const PESeg*, const PESeg*);
  static void DoBezXArc(SegXs&, const PESeg*, const PESeg*);
  static void DoBezXEll(SegXs&, const PESeg*, const PESeg*);
  static void DoBezXBez(SegXs&, const PESeg*, const PESeg*);
  static Routine s_table[10];
  static int SureSide(const GmPoint& a, const GmPoint& b, const GmPoint& p, double len1, double slack);
  // StraightShortcut past its first test: sb0 and sb1 are the sides of b0
  // and b1 against a's line, M the coordinates' bound and aSlack a's slack.
  int StraightShortcutRest(const GmPoint& a0, const GmPoint& a1, const GmPoint& b0, const GmPoint& b1, int sb0,
                           int sb1, double M, double aSlack);

 public:
  GmPoint pts[kMax];        // crossing points
  double par[kMax];         // parameter of each point on the first piece
  double otherPar[kMax];    // parameter on the second piece
  short order[kMax];        // indices in the order of travel along the first piece
  short otherOrder[kMax];   // indices in the order of travel along the second piece
  short count = 0;          // number of crossings
  bool coincident = false;  // the pieces overlap along a stretch
};

// Where p lies against the line through a and b as IntersectSeg's rounded
// distance places it: +1 or -1 when that distance surely exceeds the on-line
// tolerance (left or right of a -> b), 0 when it may not. The cross product
// is exact; it is the distance times the length, which `len1` (the length
// in x plus the length in y) bounds from above, and `slack` bounds the
// rounding of the distance times the length.
inline int SegXs::SureSide(const GmPoint& a, const GmPoint& b, const GmPoint& p, double len1, double slack) {
  const int64_t c = (int64_t(b.x) - a.x) * (int64_t(p.y) - a.y) - (int64_t(b.y) - a.y) * (int64_t(p.x) - a.x);
  if (std::fabs(double(c)) <= len1 * kOnLine + slack) return 0;
  return c > 0 ? 1 : -1;
}

inline int SegXs::StraightShortcut(const GmPoint& a0, const GmPoint& a1, const GmPoint& b0, const GmPoint& b1) {
  // Below 2^30 the cross products are exact in 64 bits.
  constexpr int64_t kLimit = int64_t(1) << 30;
  const int32_t hi = std::max(std::max(std::max(a0.x, a0.y), std::max(a1.x, a1.y)),
                              std::max(std::max(b0.x, b0.y), std::max(b1.x, b1.y)));
  const int32_t lo = std::min(std::min(std::min(a0.x, a0.y), std::min(a1.x, a1.y)),
                              std::min(std::min(b0.x, b0.y), std::min(b1.x, b1.y)));
  const int64_t m = std::max(int64_t(hi), -int64_t(lo));
  if (m >= kLimit) return -1;
  auto mag = [](int64_t v) { return v < 0 ? -v : v; };
  const int64_t adx = mag(int64_t(a1.x) - a0.x), ady = mag(int64_t(a1.y) - a0.y);
  if ((adx | ady) == 0) return -1;  // a point: the full test
  // IntersectSeg's distance to the line through two points of magnitude at
  // most M, times the length, is off by well under
  // 2^-40 M len + 2^-46 M^2 (the rounding of the line's constant term,
  // of its normalisation and of the sums; about 14 ulp of M^2 and 12 ulp of
  // M len), and the product's conversion to double by less than 1.
  const double M = double(m);
  const double common = M * M * 0x1p-46 + 2.0;
  const double aLen1 = double(adx + ady), aSlack = aLen1 * M * 0x1p-40 + common;
  const int sb0 = SureSide(a0, a1, b0, aLen1, aSlack), sb1 = SureSide(a0, a1, b1, aLen1, aSlack);
  count = 0;
  coincident = false;
  if (sb0 != 0 && sb0 == sb1) return 0;  // b wholly on one side of a's line
  return StraightShortcutRest(a0, a1, b0, b1, sb0, sb1, M, aSlack);
}

// Distance of two geometries with the nearest point on each.
class GeomDist {
 public:
  ZEMPE_POOLED(ObjGeomDist)
  double Distance(const PEGeom* a, const PEGeom* b, GmPoint& onA, GmPoint& onB) const;

 private:
  double DoAnyDAny(const PEGeom* a, const PEGeom* b, GmPoint& onA, GmPoint& onB) const;
};
