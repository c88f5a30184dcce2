// The curved pieces and the ellipse of the polygon engine: PEBezier (cubic
// Bezier piece), PEEllarc (elliptical arc) and PEEllipse, with their
// evaluation, splitting, bounds, offsets, intersections, distances and snap
// points. All curve arithmetic is in doubles; points are rounded back to
// database units only where they are stored.
#pragma once

#include "GmMatrix.h"
#include "pe_seg.h"

// A declaration may name an incomplete class as its return type, so AssocEllipse can return a
// PEEllipse by value although that class is defined last. PELine and PEVertex appear here only
// behind references and pointers, so they need no include either.
class PEEllipse;
class PELine;
class PEVertex;

// The curve is held as four points: the two ends live in the base class as end[], the two inner
// ones in this class. Anything that moves, mirrors or reverses the curve has to treat both places
// together, or the ends and the control polygon drift apart. Parameters are relative to the piece
// (ParsAbsolute is false), so after a split the same number means another point.
class PEBezier : public PESeg {
 public:
  ZEMPE_POOLED(ObjPEBezier)

  PEBezier() = default;
  PEBezier(const GmPoint& p0, const GmPoint& p1, const GmPoint& p2, const GmPoint& p3);
  // An array parameter is only a pointer, so the caller must supply four readable points; the
  // compiler does not check the 4.
  explicit PEBezier(const GmPoint pts[4]) : PEBezier(pts[0], pts[1], pts[2], pts[3]) {}
  PEBezier(const PEBezier&) = default;
  PEBezier& operator=(const PEBezier&) = default;

  PETypeId GetGeomType() const override { return PE_BEZIER; }
  int HasCurve() const override { return 1; }
  PEGeom* Copy() const override { return new PEBezier(*this); }
  // The test is exact equality of the ends. A cubic that loops back to its start counts as closed,
  // and so does one whose four points have collapsed into one.
  bool IsClosed() const override { return end[0] == end[1]; }
  Rank GetSegRank() const override { return RankBezier; }
  bool ParsAbsolute() const override { return false; }
  // The size 5 is shared by all segment types and set by the elliptical arc, which has five
  // defining points. NumDefPts tells how many belong to a type, here 4.
  int GetDefVtxs(GmVertex out[5]) const override;
  int NumDefPts() const override { return 4; }
  // Control points P0 to P3 by index (any other index gives P3).
  GmPoint GetCntrlPt(int i) const;
  // Counts from the first inner point, unlike GetCntrlPt: GetIntCntrlPt(0) is P1 and
  // GetIntCntrlPt(1) is P2, while GetCntrlPt(1) is P1. Every index other than 0 gives P2.
  GmPoint GetIntCntrlPt(int i) const { return inner[i == 0 ? 0 : 1].GetLoc(); }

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
  void Cleanup() override;
  PEGeom* Sectorize(double tol) const override;
  int MakeEdges(PEList& out) const override;
  int MakeMonotoneEdges(PEList& out) const override;
  int MakePoly(long width, CornerStyle_T corner, EndCapStyle_T cap, PEList& out) const override;
  int Offset(double dist, CornerStyle_T corner, PEList& out) const override;
  bool GetSegMidPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  bool GetTangentPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  bool GetNearestPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  bool GetPerpendicularPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  void Dump(std::ostream& os, int indent) const override;
  void SaveContents(std::ostream& os, int indent) const override;
  bool ReadContents(std::istream& is) override;
  double PointProject(const GmPoint& p) const override;
  double PointInvert(const GmPoint& p) const override;
  GmDPoint EndTangent(EndLoc e) const override;
  GmDPoint GetTangent(double t) const override;
  GmDPoint EndNormal(EndLoc e) const override;
  double EndCurvature(EndLoc e) const override;
  bool OffsetEnds(double d, GmDPoint& out0, GmDPoint& out1) const override;
  GmPoint Evaluate(double t) const override;
  int PointOnSeg(const GmPoint& p, double tol) const override;
  bool GetYIntercept(double y, double& x) const override;
  bool IsFlat(double tol) const override;
  // Neither split is const, so a caller must not assume that this piece still spans its old range
  // afterwards. IntSplit also takes t by reference and can hand back another value than it was
  // given.
  PESeg* ParSplit(double t, bool firstPartWanted) override;
  PESeg* IntSplit(double& t) override;
  bool Join(const PESeg* other) override;
  bool IsIdentical(const PESeg* other) const override;
  // With one overload per segment type, a call that passes a typed pointer picks the partner's
  // type at compile time, and the virtual call picks the class of the receiver. A new segment type
  // without its own overload falls to the PESeg one.
  bool DoIsIdentical(const PEBezier* other) const override;
  bool DoIsIdentical(const PEEllarc* other) const override;
  bool DoIsIdentical(const PEArc* other) const override;
  bool DoIsIdentical(const PESeg* other) const override;
  GmBbox BoundsIfTapered(long w0, long w1) const override;
  int OffsetEdges(double d, CornerStyle_T corner, PEList& out, PEList* connectors) const override;
  double DistToSeg(const PESeg* other, GmPoint& mine, GmPoint& theirs) const override;
  virtual int EndCurvatureSign(EndLoc e) const;
  virtual double DistToArc(const PEArc* other, GmPoint& mine, GmPoint& theirs) const;
  virtual double DistToBezier(const PEBezier* other, GmPoint& mine, GmPoint& theirs) const;
  virtual double DistToEllarc(const PEEllarc* other, GmPoint& mine, GmPoint& theirs) const;
  int IntersectSeg(const PESeg& seg, GmPoint pts[], double par[], double otherPar[]) const;
  int IntersectArc(const PEArc& arc, GmPoint pts[], double par[], double otherPar[]) const;
  int IntersectEllarc(const PEEllarc& ell, GmPoint pts[], double par[], double otherPar[]) const;
  // Two cubics can share a whole stretch, which no list of points can express, hence the extra
  // flag. The circle and ellipse forms have none because no polynomial cubic can follow a circle
  // or an ellipse along a stretch.
  int IntersectBezier(const PEBezier& bez, GmPoint pts[], double par[], double otherPar[], bool& coincident) const;
  GmDPoint Differentiate(int k, double t) const;
  // The result is one of the Features values passed as a plain int; t is an output and is no input
  // guess.
  int Analyze(double& t, double tol) const;

  // Which coordinate the one-dimensional routines work on.
  enum Coords : int { CoordX = 0, CoordY = 1 };
  // Result of Analyze.
  enum Features : int { NoInflection = 0, OneInflection = 1, TwoInflections = 2, Cusp = 3, Loop = 4 };

  double EvaluateC(Coords c, double t) const;
  double DifferentiateC(Coords c, int k, double t) const;
  // The three monomial routines write four values, one for each power of a cubic, and
  // AlternateCoordsC writes seven. A shorter array would be overrun without a compiler message.
  void FactoredMonomialC(Coords c, double a[4]) const;
  void StandardMonomialC(Coords c, double a[4]) const;
  void QuotientMonomialC(Coords c, double a[4]) const;
  void AlternateCoordsC(Coords c, double w[7]) const;
  // Length along the curve (sectorized within one unit).
  double GetLength() const override;
  // Length of the polyline Sectorize(tol) gives.
  double GetLength(double tol) const;
  // Declared for callers that never came; each reports itself and changes
  // nothing.
  void SetEndSlope(EndLoc e, double slope);
  double GetEndSlope(EndLoc e) const;
  void DisplaceIntCntrlPts(GmPoint size);
  void DisplaceIntCntrlPts(EndLoc e, GmPoint size);
  // Circular arcs and straight segments that follow the curve; the number
  // appended.
  int BiArcs(PEList& out) const;
  // The cubic from p0 to p3 with unit end tangents t0, t3 through m at 0.5.
  static PEBezier* FitPEBezier(const GmDPoint& p0, const GmDPoint& p3, const GmDPoint& t0, const GmDPoint& t3,
                               const GmDPoint& m);
  // Records the caller's word without testing the curve, so a wrong true is not caught here.
  // CheckIfMonotone is the member that examines the shape.
  void SetMonotone(bool m) { monotone = m ? 1 : 0; }

 protected:
  bool CheckIfMonotone(double& splitAt) const override;

 private:
  // The derivative of a cubic coordinate is quadratic and has at most two roots, so x and y
  // together need four slots; valid marks the slots that count. For control heights 0, 3, 3, 0 the
  // root is t = 0.5, where the height is (0 + 9 + 9 + 0) / 8 = 2.25. The curve therefore stays
  // below its control points.
  int ExtremePars(double pars[4], bool valid[4]) const;
  bool HasConvexControlPoly() const;
  // The result is a squared distance, so it has to be compared with a squared tolerance: 4 for a
  // tolerance of 2.
  static double MaxSqrDeviation(const PEVertex* first, const PEVertex* last);
  // Halves the piece p..q of a sectorized line in place and returns its new
  // middle vertex; null, with nothing changed, when that would not shrink it.
  static PEVertex* Split(PELine& line, PEVertex* p, PEVertex* q);
  // Refines the guess t0, so the answer depends on where it starts. The squared distance from a
  // point to a cubic can have up to five stationary parameters, and a poor guess may lead to one
  // that is not the nearest.
  double ImprovePointProjection(const GmPoint& p, double t0) const;
  bool IsDegenerate() const;
  bool IsIrreducible() const;
  // Takes the points in doubles while the object stores GmPoint, so this is a place where
  // fractions are lost. Further arithmetic that needs them must use the original doubles, not read
  // the points back.
  void SetPoints(const GmDPoint pts[4]);
  int MakeMonotoneEdgesTo(PEList& out, int depth) const;
  double InnerEndAngle(EndLoc e) const;
  bool GetOffsetMidpoint(double d, GmDPoint& m) const;
  // The distance is a long here but a double in OffsetEdges. A double passed directly is cut
  // toward zero, 2.75 to 2 and -2.75 to -2, so any rounding has to happen before the call. The
  // offset end points come in as doubles, which lets neighbouring pieces share exactly the same
  // joint.
  int DoOffsetEdges(long d, const GmDPoint& s, const GmDPoint& e, PEList& out, PEList* connectors,
                    int depth) const;
  // The direction of a cubic's tangent is quadratic in t, so at most two parameters have a tangent
  // parallel to a given segment; pars is sized for that.
  int SegParallelPars(const PESeg& seg, double pars[2]) const;
  double BiArcEndAngle(EndLoc e) const;
  bool BiArcDuet(double a0, double a1, PEList& out) const;
  bool BiArcSolo(double a, PEList& out) const;
  int ComputeMaxDepth(double x) const;
  // The two ranges tie the pieces under test to the parameters of the whole curves. On a piece
  // that covers 0.25 to 0.5, its own parameter 0.5 is 0.375 on the full curve; results reported
  // without that mapping would point to the wrong place.
  int DoRecIntersect(const PESeg& other, GmPoint pts[], double par[], double otherPar[], const double range[2],
                     const double otherRange[2], const int limits[2], bool& overlap) const;

  // The control polygon in order is end[0], inner[0], inner[1], end[1]. Reversing the curve means
  // swapping the inner pair as well as the ends.
  GmVertex inner[2];  // the inner control points P1 and P2 (type VtxBezier)
};

// An arc is stored twice over: by its end points and by the ellipse that carries it. The ends are
// whole units and so usually lie slightly off the ellipse. With both radii 10 about the origin,
// the point at 45 degrees is (7.07, 7.07) and is stored as (7, 7), 9.90 from the centre. Tests
// that a point lies on the arc therefore need a tolerance, and changes must update both
// descriptions.
class PEEllarc : public PESeg {
 public:
  ZEMPE_POOLED(ObjPEEllarc)

  PEEllarc() = default;
  // The parameter named end hides the inherited member end[] inside the constructor, so the member
  // has to be reached through this or the base class. The centre comes first here, but second in
  // the constructor that takes five points.
  PEEllarc(const GmPoint& centre, long major, long minor, const GmPoint& start, const GmPoint& end,
           double majorAngle, zem_CLOCKDIR dir);
  // The polyline encoding: centre, (major, minor), (angle in millionths of a
  // degree, direction).
  PEEllarc(const GmPoint& start, const GmPoint& centre, const GmPoint& radii, const GmPoint& angleDir,
           const GmPoint& end);
  PEEllarc(const PEEllarc&) = default;
  PEEllarc& operator=(const PEEllarc&) = default;

  PETypeId GetGeomType() const override { return PE_ELLARC; }
  int HasCurve() const override { return 1; }
  PEGeom* Copy() const override { return new PEEllarc(*this); }
  // Equal ends count as closed, whatever the radii. An arc so short that both ends were rounded to
  // the same point gives the same answer as a full turn.
  bool IsClosed() const override { return end[0] == end[1]; }
  zem_CLOCKDIR GetDir() const override { return dir; }
  Rank GetSegRank() const override { return RankEllarc; }
  // Parameters are positions on the carrying ellipse rather than fractions of the arc, so they
  // keep their meaning when the arc is cut. That is also why this class overrides the parameter
  // range and comparison methods, which PEBezier leaves to the base.
  bool ParsAbsolute() const override { return true; }
  int GetDefVtxs(GmVertex out[5]) const override;
  // Matches the five points of the polyline encoding: start, centre, radii, angle with direction,
  // end.
  int NumDefPts() const override { return 5; }
  const GmPoint& GetCenter() const { return centre; }
  long GetMajorRadius() const { return major; }
  long GetMinorRadius() const { return minor; }
  double GetMajorAngle() const { return majorAngle; }

  GmBbox ApproxBounds() const override;
  GmBbox Bounds() const override;
  GmBbox Extremes(GmPoint& left, GmPoint& top, GmPoint& right, GmPoint& bottom) const override;
  PEGeom* Transform(const GmMatrix& m) const override;
  void UniformTransform(const GmMatrix& m) override;
  void Move(const GmPoint& offset) override;
  void Rotate(double deg) override;
  // A reflection turns counter-clockwise travel into clockwise, and about the x axis it takes a
  // major axis at 30 degrees to -30. Centre, ends, angle and direction have to change together.
  void Mirror(const GmPoint& p, zem_AXIS axis) override;
  void Scale(double factor) override;
  PEGeom* Scale(double sx, double sy) const override;
  // Swapping the ends alone would describe the rest of the ellipse: a quarter arc would become
  // three quarters. The direction has to flip with them.
  void Reverse() override;
  bool Valid() const override;
  void Cleanup() override;
  PEGeom* Sectorize(double tol) const override;
  int MakeEdges(PEList& out) const override;
  int MakeMonotoneEdges(PEList& out) const override;
  int MakePoly(long width, CornerStyle_T corner, EndCapStyle_T cap, PEList& out) const override;
  int Offset(double dist, CornerStyle_T corner, PEList& out) const override;
  bool GetSegMidPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  bool GetTangentPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  bool GetNearestPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  bool GetPerpendicularPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  void Dump(std::ostream& os, int indent) const override;
  void SaveContents(std::ostream& os, int indent) const override;
  bool ReadContents(std::istream& is) override;
  double PointProject(const GmPoint& p) const override;
  double PointInvert(const GmPoint& p) const override;
  GmDPoint EndTangent(EndLoc e) const override;
  GmDPoint GetTangent(double t) const override;
  GmDPoint EndNormal(EndLoc e) const override;
  double EndCurvature(EndLoc e) const override;
  bool OffsetEnds(double d, GmDPoint& out0, GmDPoint& out1) const override;
  GmPoint Evaluate(double t) const override;
  int PointOnSeg(const GmPoint& p, double tol) const override;
  bool GetYIntercept(double y, double& x) const override;
  bool IsFlat(double tol) const override;
  PESeg* ParSplit(double t, bool firstPartWanted) override;
  PESeg* IntSplit(double& t) override;
  bool Join(const PESeg* other) override;
  bool IsIdentical(const PESeg* other) const override;
  bool DoIsIdentical(const PEBezier* other) const override;
  bool DoIsIdentical(const PEEllarc* other) const override;
  bool DoIsIdentical(const PEArc* other) const override;
  bool DoIsIdentical(const PESeg* other) const override;
  GmBbox BoundsIfTapered(long w0, long w1) const override;
  int OffsetEdges(double d, CornerStyle_T corner, PEList& out, PEList* connectors) const override;
  double DistToSeg(const PESeg* other, GmPoint& mine, GmPoint& theirs) const override;
  double EndParameter(EndLoc e) const override;
  void ParameterRange(double& start, double& end) const override;
  // Angles repeat after a full turn, so a plain start <= t <= end is not enough. A
  // counter-clockwise arc from 350 to 10 degrees contains 5 but not 180.
  bool ParInRange(double t) const override;
  bool ParsEqual(double a, double b) const override;
  // Order means order along the arc, not size of the number: on a counter-clockwise arc from 350
  // to 10 degrees, 355 comes before 5.
  bool ParPrecedes(double a, double b) const override;
  double DistToPoint(const GmPoint& p, bool wantNearest, GmPoint* nearest) const override;
  double GetLength() const override;
  bool GetCenterPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  virtual double DistToArc(const PEArc* other, GmPoint& mine, GmPoint& theirs) const;
  virtual double DistToEllarc(const PEEllarc* other, GmPoint& mine, GmPoint& theirs) const;
  // The arrays are parallel and their capacity is up to the caller. An ellipse meets a line at
  // most twice, and a circle or another ellipse at most four times unless the two coincide.
  int IntersectSeg(const PESeg& seg, GmPoint pts[], double par[], double otherPar[]) const;
  int IntersectArc(const PEArc& arc, GmPoint pts[], double par[], double otherPar[]) const;
  int IntersectEllarc(const PEEllarc& ell, GmPoint pts[], double par[], double otherPar[], bool& coincident) const;
  // The full ellipse the arc lies on (direction clockwise).
  PEEllipse AssocEllipse() const;

  // Length of the polyline Sectorize(tol) gives.
  double GetLength(double tol) const;
  // Length of the curve itself, integrated over its parameter range.
  double ArcLength() const;
  void GetEndsCCW(GmPoint& p1, GmPoint& p2, double& a1, double& a2) const;
  // Parameter angle and direction from the centre agree only on the axes or when the radii are
  // equal. With half-axes 10 and 5 along x and y, parameter 45 degrees gives (7.07, 3.54), which
  // is seen from the centre at 26.6 degrees. Mixing the two kinds shifts the ends.
  void GetEndsCCWRadial(GmPoint& p1, GmPoint& p2, double& a1, double& a2) const;
  double SubtendedAngleDegrees() const;
  GmDPoint TangentVector(const GmPoint& p) const;
  GmDPoint NormalVector(const GmPoint& p) const;
  // The normals at the two ends of a half ellipse are parallel, so they have no single crossing
  // point.
  GmDPoint IntersectEndNormals() const;
  GmPoint CalcIntLoc() const;
  int YInterceptsFromXIntCoeffs(const double d[5], double y, double& x1, double& x2) const;
  GmDPoint GetOffsetMidpoint(double d) const;
  double DoOffsetSplitAngle() const;
  int DoOffsetEdges(long d, PEList& out, PEList* connectors, int depth) const;
  int CheckIfCoincident(const PEEllarc& other, GmPoint pts[], double par[], double otherPar[],
                        bool& coincident) const;

 protected:
  bool CheckIfMonotone(double& splitAt) const override;

 private:
  GmPoint centre;              // centre of the carrying ellipse
  // The radii are 32-bit although the getters return long, so a value above 2147483647 cannot be
  // held.
  int32_t major = 0;           // major radius
  int32_t minor = 0;           // minor radius
  // A double can hold a finer angle than the polyline encoding, which counts millionths of a
  // degree: 30.5 degrees is 30500000 there.
  double majorAngle = 0.0;     // direction of the major axis, degrees
  zem_CLOCKDIR dir = zem_CCW;  // direction of travel
};

// A complete outline rather than a segment: it has no end points and is closed by definition. It
// derives directly from PEGeom, so copying it also copies the list links.
class PEEllipse : public PEGeom {
 public:
  ZEMPE_POOLED(ObjPEEllipse)

  PEEllipse() = default;
  PEEllipse(const GmPoint& c, long majorR, long minorR, double angle, zem_CLOCKDIR d)
      : centre(c), major(static_cast<int32_t>(majorR)), minor(static_cast<int32_t>(minorR)), majorAngle(angle), dir(d) {}
  PEEllipse(const GmBbox& box, zem_CLOCKDIR d);
  PEEllipse(const PEEllipse&) = default;
  // Assignment replaces prev and next too. Assigning to an ellipse that is a member of a list
  // overwrites its links with those of the source, so they must be saved and restored if it is to
  // stay in place.
  PEEllipse& operator=(const PEEllipse&) = default;

  PETypeId GetGeomType() const override { return PE_ELLIPSE; }
  int HasCurve() const override { return 1; }
  // The caller owns the new object. Its links still name the neighbours of the original, but those
  // neighbours do not point to it, so the links must be set anew before it joins a list.
  PEGeom* Copy() const override { return new PEEllipse(*this); }
  bool IsClosed() const override { return true; }
  zem_CLOCKDIR GetDir() const override { return dir; }
  const GmPoint& GetCenter() const { return centre; }
  long GetMajorRadius() const { return major; }
  long GetMinorRadius() const { return minor; }
  double GetMajorAngle() const { return majorAngle; }

  using PEGeom::Contains;
  GmBbox ApproxBounds() const override;
  GmBbox Bounds() const override;
  GmBbox Extremes(GmPoint& left, GmPoint& top, GmPoint& right, GmPoint& bottom) const override;
  PEGeom* Transform(const GmMatrix& m) const override;
  void UniformTransform(const GmMatrix& m) override;
  void Move(const GmPoint& offset) override;
  void Rotate(double deg) override;
  void Mirror(const GmPoint& p, zem_AXIS axis) override;
  void Scale(double factor) override;
  // Unequal factors can change which axis is longer: half-axes 10 and 5 along x and y, scaled by 1
  // and 4, become 10 and 20. On a tilted ellipse the axis directions change as well.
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
  bool GetTangentPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  bool GetNearestPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  bool GetCenterPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  bool GetPerpendicularPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const override;
  double GetLength() const override;
  double GetArea() const override;
  // An overload declared here hides all base functions of the same name; the using declaration
  // above keeps Contains(const PEGeom*) callable on a PEEllipse.
  bool Contains(const GmPoint& p, double tol) const override;
  void Dump(std::ostream& os, int indent) const override;
  void SaveContents(std::ostream& os, int indent) const override;
  bool ReadContents(std::istream& is) override;
  virtual bool GetCenterPoint(GmPoint& out) const;
  virtual GmPoint Evaluate(double t) const;

  // The setters store what they get, without checking sign, order of the radii or range of the
  // angle. The radii are narrowed to 32 bits.
  void SetCenter(const GmPoint& c) { centre = c; }
  void SetMajorRadius(long r) { major = static_cast<int32_t>(r); }
  void SetMinorRadius(long r) { minor = static_cast<int32_t>(r); }
  void SetMajorAngle(double a) { majorAngle = a; }
  void SetDir(zem_CLOCKDIR d) { dir = d; }
  using PEGeom::GetLength;
  // Perimeter of the polygon Sectorize(tol) gives.
  double GetLength(double tol) const;
  // Parameter angle (eccentric anomaly plus the major angle) of a point.
  double PointInvert(const GmPoint& p) const;
  void RadialToParameterAngle(double, double) const {}
  void ParameterToRadialAngle(double, double) const {}
  // Where the ray from the centre through p meets the ellipse.
  GmPoint RadialIntersection(const GmPoint& p) const;
  // Implicit equation c0 x^2 + c1 xy + c2 y^2 + c3 x + c4 y + c5 = 0.
  void GetCoefficients(double c[6]) const;
  // Works in place on the array of GetCoefficients. Its cross and linear terms are whole, while
  // PEConic holds halves: c[1] = 2B, c[3] = 2D and c[4] = 2E, so an xy term of 6 is B = 3.
  // Rotation must come before translation if the centre is not to swing about the origin.
  static void RotateCoefficients(double angle, double c[6]);
  // A shift leaves the three quadratic terms alone. The circle x^2 + y^2 - 25 = 0 with its centre
  // moved to (3, 0) has c[3] = -6 and c[5] = 9 - 25 = -16.
  static void TranslateCoefficients(const GmPoint& p, double c[6]);
  // Solving the equation for x at a given y yields a part linear in y, plus or minus the root of a
  // quadratic in y, which takes five numbers. They can be prepared once and reused for many y
  // values.
  static void GetXIntCoefficients(const double c[6], double d[5]);
  // The count says how many of x1 and x2 mean anything. The circle x^2 + y^2 = 25 is met at -4 and
  // 4 for y = 3, and not at all for y = 6.
  static int YInterceptsFromXIntCoeffs(const double d[5], double y, double& x1, double& x2);
  // The ellipse onto the circle of the major radius about the origin, and back.
  GmMatrix EllToCirXform() const;
  // These maps keep lines straight, parallels parallel and tangents tangent, so such problems can
  // be solved on the circle and carried back. They do not keep right angles or distances, so
  // nearest points cannot be found that way.
  GmMatrix CirToEllXform() const;
  // Horizontal tangents (out[0], out[1]) and vertical ones (out[2], out[3]).
  void BoundingContacts(GmPoint out[4]) const;
  // Each direction has two tangents, touching at points opposite each other across the centre. The
  // points p1 and p2 must differ, since equal points give no direction.
  void ParallelTangentContacts(const GmPoint& p1, const GmPoint& p2, GmPoint& out1, GmPoint& out2) const;
  // Feet of the normals through p, at most kMaxFeet.
  static constexpr int kMaxFeet = 12;
  // An ellipse with unequal axes has at most four normals through a point, but the array must
  // still have kMaxFeet entries. At the centre of a circle every point of the outline is a foot.
  int AllPointProjections(const GmPoint& p, GmPoint out[kMaxFeet]) const;
  int PointProjection(const GmPoint& p, GmPoint& out1, GmPoint& out2) const;
  // Inside is -1 and on the outline is 0, so the result must be compared with the Side values and
  // not used as a truth value.
  Side PointInEllipse(const GmPoint& p, double tol) const;
  double DistToCircle(const PECircle& circle, GmPoint& onEllipse, GmPoint& onCircle) const;
  // Result arrays: two entries for a segment, kMaxFeet for the others.
  int IntersectSeg(const PESeg& seg, GmPoint pts[2], double pars[2], double segPars[2]) const;
  int IntersectCircle(const PECircle& circle, GmPoint pts[], double pars[], double otherPars[]) const;
  int IntersectEllipse(const PEEllipse& other, GmPoint pts[], double pars[], double otherPars[]) const;
  // The pencil form: crossings on this ellipse accepted on the other one, and
  // the lines of the degenerate members (at most 6).
  int IntersectEllipse(const PEEllipse& other, GmPoint pts[], PESeg lines[], int& lineCount) const;

 private:
  // An ellipse turned by 90 degrees is still aligned, but its extents change places: half-axes 10
  // and 5 then reach 5 in x and 10 in y.
  bool AxisAligned(GmPoint& half) const;
  void CanonicalContacts(double a, double b, GmPoint& p, GmPoint& q) const;
  void OParallelTangentContacts(const GmPoint& p1, const GmPoint& p2, GmPoint& out1, GmPoint& out2) const;
  int OAllPointProjections(const GmPoint& p, GmPoint out[kMaxFeet]) const;
  int OPointProjection(const GmPoint& p, GmPoint& out1, GmPoint& out2) const;
  // Both conversions return whole units, so going there and back need not restore a point. Turned
  // by 45 degrees and rounded to nearest, (2, 0) becomes (1, 1), which turns back to (1, 0).
  GmPoint ToLocal(const GmPoint& p) const;
  GmPoint FromLocal(const GmPoint& p) const;

  GmPoint centre;              // centre
  int32_t major = 0;           // half-axis along the major-axis direction
  int32_t minor = 0;           // half-axis across it
  double majorAngle = 0.0;     // degrees counter-clockwise from +x
  // Starts out clockwise, whereas a default PEEllarc is counter-clockwise; code that builds one
  // from the other must set the direction explicitly.
  zem_CLOCKDIR dir = zem_CKW;  // orientation of the outline
};
