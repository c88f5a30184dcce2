// PESeg: the straight segment and the parametric view shared by every piece
// of an outline: parameters, splitting, segment crossings with collinear
// overlap and end snapping, end offsets, strokes, distances and snap points.
#include "pe_seg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>

#include "pe_curves.h"
#include "pe_line.h"
#include "pe_util.h"

using namespace pe;

namespace {

// An end within this distance of the other segment's line lies on it, so
// T-junctions and shared ends come out as exact end points.
constexpr double kOnLine = SegXs::kOnLine;

// Parameter of p along the dominant axis of the segment a0 -> a1.
double AxisParameter(const GmPoint& a0, const GmPoint& a1, const GmDPoint& p) {
  // Dividing by the larger of the two extents keeps the quotient well conditioned. The result is
  // not clamped: a point beyond an end gives a value below 0 or above 1.
  double dx = double(a1.x) - a0.x, dy = double(a1.y) - a0.y;
  if (std::fabs(dy) < std::fabs(dx)) return (p.x - a0.x) / dx;
  if (dy == 0.0) return 0.0;  // zero-length: no parameter
  return (p.y - a0.y) / dy;
}

// PointInvert of a plain segment a0 -> a1 (a0 != a1) with the line through
// its ends, GmLCoord{a0, a1}, already in hand.
double ChordParameter(const GmPoint& a0, const GmPoint& a1, const GmLCoord& line, const GmPoint& p) {
  return AxisParameter(a0, a1, line.Project(GmDPoint(p)));
}

}  // namespace

PESeg::PESeg(long x0, long y0, long x1, long y1) {
  end[0] = GmVertex(static_cast<int32_t>(x0), static_cast<int32_t>(y0), GmVertex::VtxPlain);
  end[1] = GmVertex(static_cast<int32_t>(x1), static_cast<int32_t>(y1), GmVertex::VtxPlain);
}

PESeg::PESeg(const GmVertex& v0, const GmVertex& v1) {
  end[0] = v0;
  end[1] = v1;
}

PEGeom* PESeg::Copy() const { return new PESeg(*this); }

GmBbox PESeg::ApproxBounds() const { return GmBbox(GetEndLoc(Start), GetEndLoc(End)); }
GmBbox PESeg::Bounds() const { return GmBbox(GetEndLoc(Start), GetEndLoc(End)); }

// Ties are settled by the other coordinate: on a vertical segment the lower end counts as left, on
// a horizontal one the left end counts as bottom. Left and right therefore name opposite ends, as
// do top and bottom.
GmBbox PESeg::Extremes(GmPoint& left, GmPoint& top, GmPoint& right, GmPoint& bottom) const {
  GmPoint a = GetEndLoc(Start), b = GetEndLoc(End);
  bool aLeft = a.x < b.x || (a.x == b.x && a.y <= b.y);
  left = aLeft ? a : b;
  right = aLeft ? b : a;
  bool aBottom = a.y < b.y || (a.y == b.y && a.x <= b.x);
  bottom = aBottom ? a : b;
  top = aBottom ? b : a;
  return GmBbox(a, b);
}

PEGeom* PESeg::Transform(const GmMatrix& m) const { return new PESeg(m.Transform(end[0]), m.Transform(end[1])); }

void PESeg::UniformTransform(const GmMatrix& m) {
  end[0] = m.Transform(end[0]);
  end[1] = m.Transform(end[1]);
}

void PESeg::Move(const GmPoint& offset) {
  end[0].Move(offset);
  end[1].Move(offset);
}

void PESeg::Rotate(double deg) {
  end[0].Rotate(deg);
  end[1].Rotate(deg);
}

void PESeg::Mirror(const GmPoint& p, zem_AXIS axis) {
  end[0].Mirror(p, axis);
  end[1].Mirror(p, axis);
}

void PESeg::Scale(double factor) {
  end[0].Scale(factor, factor);
  end[1].Scale(factor, factor);
  // The monotone test lets an axis point within a fixed distance of an end
  // pass; scaled, that point may lie well beyond it, so the test is made
  // again (the curved pieces scale through here too).
  monotone = 2;
}

PEGeom* PESeg::Scale(double sx, double sy) const {
  GmPoint a = GetEndLoc(Start), b = GetEndLoc(End);
  a.Scale(sx, sy);
  b.Scale(sx, sy);
  return new PESeg(GmVertex(a, GmVertex::VtxPlain), GmVertex(b, GmVertex::VtxPlain));
}

void PESeg::Reverse() { std::swap(end[0], end[1]); }

bool PESeg::Valid() const { return GetEndLoc(Start) != GetEndLoc(End); }

PEGeom* PESeg::Sectorize(double) const { return Copy(); }

int PESeg::MakeEdges(PEList& out) const { return MakeMonotoneEdges(out); }

int PESeg::MakeMonotoneEdges(PEList& out) const {
  PEGeom* c = Copy();
  if (!c) return 0;
  out.Add(c);
  return 1;
}

// The stroke outline runs along the left side from p0 to p1, round the far end, back along the
// right side and round the near end. For (0,0) to (100,0) and a half width of 5, the left side
// lies at y = 5 and the right at y = -5.
int PESeg::MakePoly(long width, CornerStyle_T, EndCapStyle_T cap, PEList& out) const {
  long w = EvenWidth(width);
  long r = w / 2;
  GmPoint p0 = GetEndLoc(Start), p1 = GetEndLoc(End);
  // The ends are put in a fixed order, by x and then by y, so a segment and its reverse give the
  // same outline.
  if (p1.x < p0.x || (p1.x == p0.x && p1.y < p0.y)) std::swap(p0, p1);
  if (cap == EndCapSquare) {
    // A square cap lengthens the segment by the half width at both ends. Both new points are
    // worked out before either is assigned, because each needs the other original end.
    GmPoint q1 = RndPt(PESeg(p0.x, p0.y, p1.x, p1.y).ExtendedSegPt(r));
    GmPoint q0 = RndPt(PESeg(p1.x, p1.y, p0.x, p0.y).ExtendedSegPt(r));
    p0 = q0;
    p1 = q1;
  }
  PESeg s(p0.x, p0.y, p1.x, p1.y);
  GmDPoint l0, l1, r0, r1;
  s.OffsetEnds(double(r), l0, l1);
  s.OffsetEnds(-double(r), r0, r1);
  PEPoly* poly = new PEPoly;
  if (!poly) return 0;
  // A round cap is written as two arc vertices, first the centre and then this pair of radius and
  // direction. The outline passes each end clockwise, so one pair serves both caps.
  GmPoint radDir(static_cast<int32_t>(r), zem_CKW);
  poly->AddVertex(RndPt(l0), GmVertex::VtxPlain);
  poly->AddVertex(RndPt(l1), GmVertex::VtxPlain);
  if (cap == EndCapRound) {
    poly->AddVertex(p1, GmVertex::VtxArc);
    poly->AddVertex(radDir, GmVertex::VtxArc);
  }
  poly->AddVertex(RndPt(r1), GmVertex::VtxPlain);
  poly->AddVertex(RndPt(r0), GmVertex::VtxPlain);
  if (cap == EndCapRound) {
    poly->AddVertex(p0, GmVertex::VtxArc);
    poly->AddVertex(radDir, GmVertex::VtxArc);
  }
  // The first vertex is repeated to close the outline.
  poly->AddVertex(RndPt(l0), GmVertex::VtxPlain);
  out.Add(poly);
  return 1;
}

int PESeg::Offset(double dist, CornerStyle_T corner, PEList& out) const {
  return OffsetEdges(dist, corner, out, nullptr);
}

// The projection is clamped to the piece and evaluated to a grid point, and the distance is
// measured to that point, so it agrees with the nearest point returned.
double PESeg::DistToPoint(const GmPoint& p, bool wantNearest, GmPoint* nearest) const {
  GmPoint q = Evaluate(PointProject(p));
  if (wantNearest && nearest) *nearest = q;
  return GmDPoint(p).Distance(GmDPoint(q));
}

bool PESeg::GetEndPoints(GmPoint ends[2]) const {
  ends[0] = GetEndLoc(Start);
  ends[1] = GetEndLoc(End);
  return true;
}

bool PESeg::GetEndPoint(const GmPoint&, const GmPoint& pick, GmPoint& out, GmPoint* second) const {
  GmPoint a = GetEndLoc(Start), b = GetEndLoc(End);
  // The comparison is strict, so a pick equally far from both ends answers the end, not the start.
  bool startNearer = a.Distance(pick) < b.Distance(pick);
  out = startNearer ? a : b;
  if (second) *second = startNearer ? b : a;
  return true;
}

bool PESeg::GetVertexPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const {
  return PESeg::GetEndPoint(from, pick, out, second);
}

bool PESeg::GetSegMidPoint(const GmPoint&, const GmPoint&, GmPoint& out, GmPoint* second) const {
  GmPoint a = GetEndLoc(Start), b = GetEndLoc(End);
  // The sum is formed in 64 bits because two large coordinates of the same sign could overflow 32.
  // Division truncates toward zero, so -3 and 0 give -1.
  out = GmPoint(static_cast<int32_t>((int64_t(a.x) + b.x) / 2), static_cast<int32_t>((int64_t(a.y) + b.y) / 2));
  if (second) *second = a;
  return true;
}

bool PESeg::GetPerpendicularPoint(const GmPoint& from, const GmPoint&, GmPoint& out, GmPoint* second) const {
  GmPoint a = GetEndLoc(Start), b = GetEndLoc(End);
  GmPoint foot;
  // Vertical and horizontal segments take the foot straight from the coordinates, which keeps it
  // exact; other slopes project onto the line through the ends.
  if (a.x == b.x) {
    foot = GmPoint(a.x, from.y);
  } else if (a.y == b.y) {
    foot = GmPoint(from.x, a.y);
  } else {
    GmLCoord line{GmDPoint(a), GmDPoint(b)};
    foot = TrnPt(line.Project(GmDPoint(from)));
  }
  // The foot may overshoot an end by up to 10 units. Beyond that there is no perpendicular point,
  // and out is left unwritten.
  if (PointOnSeg(foot, 10.0) != 0) return false;
  out = foot;
  if (second) *second = foot.Distance(b) > foot.Distance(a) ? b : a;
  return true;
}

bool PESeg::GetNearestPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const {
  GmPoint a = GetEndLoc(Start), b = GetEndLoc(End);
  // Without a usable perpendicular foot the answer is an end, chosen by its distance to the pick
  // point and not to from.
  if (!PESeg::GetPerpendicularPoint(from, pick, out, nullptr)) out = a.Distance(pick) < b.Distance(pick) ? a : b;
  if (second) *second = out.Distance(b) > out.Distance(a) ? b : a;
  return true;
}

double PESeg::GetLength() const { return GmDPoint(GetEndLoc(Start)).Distance(GmDPoint(GetEndLoc(End))); }

void PESeg::Dump(std::ostream& os, int indent) const {
  Indent(os, indent);
  os << " (";
  end[0].Dump(os, 0);
  os << ", ";
  end[1].Dump(os, 0);
  os << ")\n";
}

void PESeg::SaveContents(std::ostream& os, int indent) const {
  SavePoint(os, "START", GetEndLoc(Start), indent);
  SavePoint(os, "ENDPT", GetEndLoc(End), indent);
}

bool PESeg::ReadContents(std::istream& is) {
  GmPoint a, b;
  // Both points are read before either end is changed, so a failed read leaves the segment as it
  // was.
  if (!ReadNamedPoint(is, "START", a) || !ReadNamedPoint(is, "ENDPT", b)) return false;
  end[0].SetLoc(a);
  end[1].SetLoc(b);
  return true;
}

int PESeg::GetDefVtxs(GmVertex out[5]) const {
  out[0] = end[0];
  out[1] = end[1];
  return 2;
}

// The answer is computed on first use and kept: 2 means not yet known, 1 monotone, 0 not monotone.
// The same check may set splitPar, which MonotoneSplit relies on. Scale and Join put the state
// back to 2.
bool PESeg::IsMonotone() const {
  if (monotone == 2) {
    double t = splitPar;
    monotone = CheckIfMonotone(t) ? 1 : 0;
    splitPar = t;
  }
  return monotone == 1;
}

bool PESeg::CheckIfMonotone(double&) const { return true; }

// Clamping turns a foot beyond an end into that end; PointInvert gives the unclamped value.
double PESeg::PointProject(const GmPoint& p) const { return std::clamp(PointInvert(p), 0.0, 1.0); }

double PESeg::PointInvert(const GmPoint& p) const {
  GmPoint a = GetEndLoc(Start), b = GetEndLoc(End);
  if (a == b) return 0.0;
  return ChordParameter(a, b, GmLCoord{GmDPoint(a), GmDPoint(b)}, p);
}

double PESeg::EndParameter(EndLoc e) const { return e == Start ? 0.0 : 1.0; }

void PESeg::ParameterRange(double& start, double& e) const {
  start = 0.0;
  e = 1.0;
}

GmDPoint PESeg::EndTangent(EndLoc) const { return GmDPoint(GetEndLoc(End)) - GmDPoint(GetEndLoc(Start)); }

GmDPoint PESeg::GetTangent(double) const { return EndTangent(End); }

GmDPoint PESeg::EndNormal(EndLoc e) const { return NormalVector(GetEndLoc(e)); }

// The tangent is turned a quarter clockwise and not normalised: a segment running (10,0) has the
// normal (0,-10), on its right.
GmDPoint PESeg::NormalVector(const GmPoint&) const {
  GmDPoint t = EndTangent(End);
  return GmDPoint(t.y, -t.x);
}

double PESeg::EndCurvature(EndLoc) const { return 0.0; }

// A positive distance moves the segment to the left of its direction from start to end: (0,0) to
// (100,0) with d = 5 goes to y = 5. The vector v points to the right, which is why it is
// subtracted.
bool PESeg::OffsetEnds(double d, GmDPoint& out0, GmDPoint& out1) const {
  GmPoint a = GetEndLoc(Start), b = GetEndLoc(End);
  double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  bool xGrows = dx > 0;
  GmDPoint v;
  // On a 45 degree segment both axes move by the same whole number, so the result stays exactly
  // diagonal; d = 10 gives 7 on each axis.
  double m = std::trunc(std::sqrt(d * d / 2.0));
  if (d < 0) m = -m;
  switch (GetAlignment()) {
    case AlignHoriz: v = xGrows ? GmDPoint(0, -d) : GmDPoint(0, d); break;
    case AlignVert: v = dy > 0 ? GmDPoint(d, 0) : GmDPoint(-d, 0); break;
    case AlignDiag: v = xGrows ? GmDPoint(m, -m) : GmDPoint(-m, m); break;
    case AlignAntiDiag: v = xGrows ? GmDPoint(-m, -m) : GmDPoint(m, m); break;
    default: {
      // A zero-length segment does not get here, since GetAlignment reports it as horizontal, so
      // the vector being normalised has a length.
      GmDPoint n(dy, -dx);
      n.Normalize();
      v = GmDPoint(n.x * d, n.y * d);
    }
  }
  // The shift is rounded once and used for both ends. Rounding the ends separately could change
  // the slope or the length.
  GmDPoint rv(Rnd(v.x), Rnd(v.y));
  out0 = GmDPoint(a) - rv;
  out1 = GmDPoint(b) - rv;
  return true;
}

GmPoint PESeg::Evaluate(double t) const { return Average(GetEndLoc(Start), GetEndLoc(End), t); }

bool PESeg::ParInRange(double t) const { return t >= 0.0 && t <= 1.0; }
bool PESeg::ParsEqual(double a, double b) const { return std::fabs(a - b) < kEps; }
bool PESeg::ParPrecedes(double a, double b) const { return a < b; }

int PESeg::PointOnSeg(const GmPoint& p, double tol) const {
  GmPoint a = GetEndLoc(Start), b = GetEndLoc(End);
  // A piece of no length is a point: only what lies within the tolerance of
  // it is on it.
  if (a == b) return GmDPoint(p).Distance(GmDPoint(a)) <= tol ? 0 : 1;
  GmLCoord line{GmDPoint(a), GmDPoint(b)};
  int side = line.PointOnLine(GmDPoint(p), tol);
  // A nonzero result of the line test is passed on as it is. A point near the line but past an end
  // gives 1, so callers should treat 0 as on the segment and anything else as off it.
  if (side != 0) return side;
  double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  double v, lo, hi;
  // The range is checked along the longer axis, widened by the tolerance. For (0,0) to (100,0) and
  // a tolerance of 10, x = 108 still counts and x = 115 does not.
  if (std::fabs(dx) > std::fabs(dy)) {
    v = p.x;
    lo = std::min(a.x, b.x);
    hi = std::max(a.x, b.x);
  } else {
    v = p.y;
    lo = std::min(a.y, b.y);
    hi = std::max(a.y, b.y);
  }
  return (v < lo - tol || v > hi + tol) ? 1 : 0;
}

bool PESeg::GetYIntercept(double y, double& x) const {
  GmPoint a = GetEndLoc(Start), b = GetEndLoc(End);
  // Only heights strictly beyond both ends are refused, so a height equal to an end is answered. A
  // horizontal segment gets past this test only at its own height, which keeps the division below
  // away from zero.
  if ((y < a.y && y < b.y) || (y > a.y && y > b.y)) return false;
  // A horizontal segment asked at its own height answers its start.
  x = (a.y == b.y) ? a.x : a.x + (y - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
  return true;
}

bool PESeg::IsFlat(double) const { return true; }

// Cuts this piece at t and returns the other part as a new object that the caller owns. With
// firstPartWanted the copy runs from the start to t and this piece keeps the rest; otherwise it is
// the other way round. Both share one split vertex, so they meet exactly.
PESeg* PESeg::ParSplit(double t, bool firstPartWanted) {
  PESeg* c = static_cast<PESeg*>(Copy());
  if (!c) return nullptr;
  GmVertex p(Evaluate(t), GmVertex::VtxPlain);
  if (firstPartWanted) {
    c->end[1] = p;
    end[0] = p;
  } else {
    end[1] = p;
    c->end[0] = p;
  }
  return c;
}

PESeg* PESeg::MonotoneSplit(bool firstPartWanted) {
  // The call to IsMonotone has to come first, because it is what brings splitPar up to date. A
  // piece that is already monotone is cut in the middle of its parameter range.
  if (!IsMonotone()) return ParSplit(splitPar, firstPartWanted);
  double s, e;
  ParameterRange(s, e);
  return ParSplit((s + e) / 2.0, firstPartWanted);
}

// Splits at the whole-number midpoint of the ends: this piece keeps the first half and the
// returned copy is the second.
PESeg* PESeg::IntSplit(double& t) {
  GmPoint a = GetEndLoc(Start), b = GetEndLoc(End);
  GmPoint m(static_cast<int32_t>((int64_t(a.x) + b.x) / 2), static_cast<int32_t>((int64_t(a.y) + b.y) / 2));
  PESeg* c = static_cast<PESeg*>(Copy());
  if (!c) return nullptr;
  c->end[0] = GmVertex(m, GmVertex::VtxPlain);
  end[1] = GmVertex(m, GmVertex::VtxPlain);
  t = 0.5;
  return c;
}

// Takes over the far end of the other piece, which is expected to begin where this one ends; that
// is not checked. The joined shape may differ from both parts, so the monotone state is forgotten.
bool PESeg::Join(const PESeg* other) {
  end[1] = other->end[1];
  monotone = 2;
  return true;
}

// The type of both pieces is resolved in two steps: the other piece picks its own DoIsIdentical,
// and the argument type picks the overload. A null piece is not identical.
bool PESeg::IsIdentical(const PESeg* other) const { return other && other->DoIsIdentical(this); }
bool PESeg::DoIsIdentical(const PEBezier* o) const { return o->DoIsIdentical(static_cast<const PESeg*>(this)); }
bool PESeg::DoIsIdentical(const PEEllarc* o) const { return o->DoIsIdentical(static_cast<const PESeg*>(this)); }
bool PESeg::DoIsIdentical(const PEArc* o) const { return o->DoIsIdentical(static_cast<const PESeg*>(this)); }
// Ends are compared in order, so a segment and its reverse are not identical.
bool PESeg::DoIsIdentical(const PESeg* o) const { return end[0] == o->end[0] && end[1] == o->end[1]; }

GmBbox PESeg::BoundsIfTapered(long w0, long w1) const {
  GmBbox b = Bounds();
  GmPoint s = GetEndLoc(Start), e = GetEndLoc(End);
  int32_t h0 = static_cast<int32_t>(w0), h1 = static_cast<int32_t>(w1);
  b.Adjust(GmBbox(s.x - h0, s.y - h0, s.x + h0, s.y + h0));
  b.Adjust(GmBbox(e.x - h1, e.y - h1, e.x + h1, e.y + h1));
  return b;
}

int PESeg::OffsetEdges(double d, CornerStyle_T, PEList& out, PEList* connectors) const {
  GmDPoint o0, o1;
  OffsetEnds(d, o0, o1);
  GmPoint q0 = RndPt(o0), q1 = RndPt(o1);
  int n = 0;
  if (PESeg* s = new PESeg(q0.x, q0.y, q1.x, q1.y)) {
    out.Add(s);
    ++n;
  }
  // The connectors run from the original start to the offset start and from the offset end to the
  // original end, so the three pieces form one path. The count returned includes both lists.
  if (connectors) {
    GmPoint a = GetEndLoc(Start), b = GetEndLoc(End);
    if (PESeg* c0 = new PESeg(a.x, a.y, q0.x, q0.y)) {
      connectors->Add(c0);
      ++n;
    }
    if (PESeg* c1 = new PESeg(q1.x, q1.y, b.x, b.y)) {
      connectors->Add(c1);
      ++n;
    }
  }
  return n;
}

double PESeg::DistToSeg(const PESeg* other, GmPoint& mine, GmPoint& theirs) const {
  return DoDistToSeg(other, mine, theirs);
}

// For straight pieces that do not cross, the shortest gap touches an end of one of them, so
// measuring the four ends against the opposite piece is enough.
double PESeg::DoDistToSeg(const PESeg* other, GmPoint& mine, GmPoint& theirs) const {
  double best = 0.0;
  bool have = false;
  auto consider = [&](double d, const GmPoint& m, const GmPoint& t) {
    if (!have || d < best) {
      best = d;
      mine = m;
      theirs = t;
      have = true;
    }
  };
  for (int i = 0; i < 2; ++i) {
    GmPoint q;
    GmPoint a = GetEndLoc(EndLoc(i));
    double d = other->DistToPoint(a, true, &q);
    consider(d, a, q);
  }
  for (int i = 0; i < 2; ++i) {
    GmPoint q;
    GmPoint b = other->GetEndLoc(EndLoc(i));
    double d = DistToPoint(b, true, &q);
    consider(d, q, b);
  }
  return best;
}

double PESeg::SeedDistToCurvedSeg(const PESeg* other, GmPoint& mine, GmPoint& theirs) const {
  GmBbox box = ApproxBounds();
  box.Adjust(other->ApproxBounds());
  // The tolerance follows the size of the common box but does not fall below 100: an extent of
  // 102400 gives 200, while 10000 gives 19 and is raised to 100.
  double tol = double(std::max<int64_t>(int64_t(box.Right()) - box.Left(), int64_t(box.Top()) - box.Bottom()) / 512);
  if (tol < 100.0) tol = 100.0;
  PEGeom* sa = Sectorize(tol);
  PEGeom* sb = other->Sectorize(tol);
  double best = 715000000.0;
  // Sectorizing gives a line for a curved piece and a copy for a straight one.
  auto collect = [](const PEGeom* g, const PEGeom*& firstVtx, GmPoint ends[2]) {
    // The result says how the points are delivered: 1 for a vertex list to be walked, 2 for the
    // two ends in the array, 0 for nothing to compare.
    firstVtx = nullptr;
    if (!g) return 0;
    if (g->GetGeomType() == PE_LINE || g->GetGeomType() == PE_POLY) {
      firstVtx = static_cast<const PEList*>(g)->GetFirst();
      return 1;
    }
    if (g->GetEndPoints(ends)) return 2;
    return 0;
  };
  const PEGeom *fa, *fb;
  GmPoint ea[2], eb[2];
  int ka = collect(sa, fa, ea), kb = collect(sb, fb, eb);
  auto forEach = [](int kind, const PEGeom* f, const GmPoint* ends, auto&& fn) {
    if (kind == 1)
      for (const PEGeom* v = f; v; v = v->GetNext()) fn(static_cast<const PEVertex*>(v)->GetLoc());
    else if (kind == 2) {
      fn(ends[0]);
      fn(ends[1]);
    }
  };
  forEach(ka, fa, ea, [&](const GmPoint& p) {
    forEach(kb, fb, eb, [&](const GmPoint& q) {
      double d = GmDPoint(p).Distance(GmDPoint(q));
      if (d < best) {
        best = d;
        mine = p;
        theirs = q;
      }
    });
  });
  delete sa;
  delete sb;
  return best;
}

// Starts from the closest pair of sampled points and then projects back and forth between the
// pieces. This settles on a minimum near the starting pair, so the quality of the seed matters.
double PESeg::DoDistToCurvedSeg(const PESeg* other, GmPoint& mine, GmPoint& theirs) const {
  double best = SeedDistToCurvedSeg(other, mine, theirs);
  GmPoint onThis = mine, onOther = theirs;
  for (int step = 0; step < 32; ++step) {
    double before = best;
    GmPoint q;
    double d = other->DistToPoint(onThis, true, &q);
    onOther = q;
    GmPoint r;
    double d2 = DistToPoint(onOther, true, &r);
    onThis = r;
    double dd = std::min(d, d2);
    if (dd < best) {
      best = dd;
      mine = onThis;
      theirs = onOther;
    }
    // Stops when a round changes the distance by less than half a unit; the loop limit ends cases
    // that keep creeping.
    if (std::fabs(dd - before) < 0.5) break;
  }
  return best;
}

bool PESeg::HasEndLoc(const GmPoint& p) const {
  GmVertex v(p, GmVertex::VtxPlain);
  return end[0] == v || end[1] == v;
}

// Answers the first match in the order start-start, start-end, end-start, end-end, which need not
// be the closest one. The point returned is this piece's own end.
bool PESeg::CommonEndPt(const PESeg& other, GmPoint& pt, int& mine, int& theirs, long tol) const {
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      if (GetEndLoc(EndLoc(i)).SameAs(other.GetEndLoc(EndLoc(j)), static_cast<int32_t>(tol))) {
        pt = GetEndLoc(EndLoc(i));
        mine = i;
        theirs = j;
        return true;
      }
  return false;
}

bool PESeg::BothEndsCommon(const PESeg& other, GmPoint& p0, GmPoint& p1, int mine[2], int theirs[2],
                           long tol) const {
  int64_t best = 715000000;
  int bi = 0, bj = 0;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      int64_t d = GetEndLoc(EndLoc(i)).ManhattanDelta(other.GetEndLoc(EndLoc(j)));
      if (d < best) {
        best = d;
        bi = i;
        bj = j;
      }
    }
  // Once the closest pair is fixed, the remaining ends must belong together. If this start is
  // closest to the other's end, mine is {0,1} and theirs {1,0}. These indices are written even
  // when the result is false, the points only on success.
  mine[0] = bi;
  theirs[0] = bj;
  mine[1] = 1 - bi;
  theirs[1] = 1 - bj;
  int64_t rest = GetEndLoc(EndLoc(1 - bi)).ManhattanDelta(other.GetEndLoc(EndLoc(1 - bj)));
  if (best > tol || rest > tol) return false;
  p0 = GetEndLoc(Start);
  p1 = GetEndLoc(End);
  return true;
}

double PESeg::AngleDegrees() const { return GetEndLoc(Start).SegmentAngleDegrees(GetEndLoc(End)); }

PESeg::Alignment PESeg::GetAlignment() const {
  int64_t dx = int64_t(end[1].x) - end[0].x, dy = int64_t(end[1].y) - end[0].y;
  // This test comes first because a zero-length segment would also pass the diagonal one. Callers
  // rely on such a segment being reported as horizontal.
  if (dy == 0) return AlignHoriz;
  if (dx == dy) return AlignDiag;
  if (dx == 0) return AlignVert;
  if (dx == -dy) return AlignAntiDiag;
  return AlignOther;
}

// Steps the distance d past the end, or back toward the start when d is negative: (0,0) to (30,40)
// with d = 10 gives (36,48). A segment without length answers its end.
GmDPoint PESeg::ExtendedSegPt(double d) const {
  GmPoint a = GetEndLoc(Start), b = GetEndLoc(End);
  GmDPoint e(b);
  if (a == b) return e;
  bool xGrows = b.x > a.x;
  double m = std::trunc(std::sqrt(d * d / 2.0));
  if (d < 0) m = -m;
  switch (GetAlignment()) {
    case AlignHoriz: return GmDPoint(e.x + (xGrows ? d : -d), e.y);
    case AlignVert: return GmDPoint(e.x, e.y + (b.y > a.y ? d : -d));
    case AlignDiag: return xGrows ? GmDPoint(e.x + m, e.y + m) : GmDPoint(e.x - m, e.y - m);
    case AlignAntiDiag: return xGrows ? GmDPoint(e.x + m, e.y - m) : GmDPoint(e.x - m, e.y + m);
    default: {
      GmDPoint dir = GmDPoint(b) - GmDPoint(a);
      double len = dir.Norm();
      return GmDPoint(e.x + d * dir.x / len, e.y + d * dir.y / len);
    }
  }
}

bool PESeg::IsParallelTo(const PESeg& o) const {
  GmDPoint u = EndTangent(End), v = o.EndTangent(End);
  // The tangents are not normalised, so the tolerance applies to the cross product itself and not
  // to an angle.
  return std::fabs(u.x * v.y - u.y * v.x) < kEps;
}

bool PESeg::IsPerpendicularTo(const PESeg& o) const {
  GmDPoint u = EndTangent(End), v = o.EndTangent(End);
  return std::fabs(u.x * v.x + u.y * v.y) < kEps;
}

int PESeg::SegCrossings(const PESeg* other, SegXs& xs) const { return xs.SegXSeg(this, other); }

int PESeg::IntersectSeg(const PESeg& other, GmPoint pts[2], double par[2], double otherPar[2],
                        bool& coincident) const {
  return IntersectChords(other, pts, par, otherPar, coincident,
                         GetSegRank() == RankSeg && other.GetSegRank() == RankSeg);
}

// The tests run from cheap to costly: boxes, the other piece's ends against this line, this
// piece's ends against the other line, and the crossing of the two lines last. Ends lying on a
// line are handled before that, so they come out as exact end points instead of rounded crossings.
int PESeg::IntersectChords(const PESeg& other, GmPoint pts[2], double par[2], double otherPar[2], bool& coincident,
                           bool plain) const {
  coincident = false;
  GmPoint a0 = GetEndLoc(Start), a1 = GetEndLoc(End);
  GmPoint b0 = other.GetEndLoc(Start), b1 = other.GetEndLoc(End);
  // A plain segment's bounds are the box of its ends.
  if (plain ? !(std::max(a0.x, a1.x) >= std::min(b0.x, b1.x) && std::min(a0.x, a1.x) <= std::max(b0.x, b1.x) &&
                std::max(a0.y, a1.y) >= std::min(b0.y, b1.y) && std::min(a0.y, a1.y) <= std::max(b0.y, b1.y))
            : !Bounds().Overlaps(other.Bounds()))
    return 0;
  GmLCoord la{GmDPoint(a0), GmDPoint(a1)}, lb{GmDPoint(b0), GmDPoint(b1)};
  double dB0 = la.SignedDistance(GmDPoint(b0)), dB1 = la.SignedDistance(GmDPoint(b1));
  if ((dB0 > kOnLine && dB1 > kOnLine) || (dB0 < -kOnLine && dB1 < -kOnLine)) return 0;
  bool onB0 = std::fabs(dB0) <= kOnLine, onB1 = std::fabs(dB1) <= kOnLine;
  // Both ends of the other piece lie on this line, so there may be a shared stretch rather than a
  // single crossing.
  if (onB0 && onB1) return SortCollinearSegs(other, pts, par, otherPar, coincident);
  double dA0 = lb.SignedDistance(GmDPoint(a0)), dA1 = lb.SignedDistance(GmDPoint(a1));
  if ((dA0 > kOnLine && dA1 > kOnLine) || (dA0 < -kOnLine && dA1 < -kOnLine)) return 0;
  bool onA0 = std::fabs(dA0) <= kOnLine, onA1 = std::fabs(dA1) <= kOnLine;
  if (onA0 || onA1) {
    pts[0] = onA0 ? a0 : a1;
    par[0] = onA0 ? 0.0 : 1.0;
    otherPar[0] = onB0 ? 0.0 : AxisParameter(b0, b1, GmDPoint(pts[0]));
  } else if (onB0 || onB1) {
    // A T-junction keeps the touching end exactly: (0,0) to (1000,0) met by (500,0) to (500,800)
    // gives (500,0), with parameter 0.5 here and 0 on the other piece.
    pts[0] = onB0 ? b0 : b1;
    otherPar[0] = onB0 ? 0.0 : 1.0;
    par[0] = AxisParameter(a0, a1, GmDPoint(pts[0]));
  } else {
    GmDPoint x;
    if (!la.Intersect(lb, x)) return 0;
    // The crossing is rounded to the grid first and the parameters are derived from the rounded
    // point, so both describe the same place.
    pts[0] = RndPt(x);
    // A plain segment's PointInvert projects onto the line through its
    // ends: la and lb (both segments have length here, or the distances
    // above would all be 0).
    par[0] = plain ? ChordParameter(a0, a1, la, pts[0]) : PointInvert(pts[0]);
    otherPar[0] = plain ? ChordParameter(b0, b1, lb, pts[0]) : other.PointInvert(pts[0]);
  }
  return 1;
}

// Settles clear cases without the full routine: 1 is a stored crossing, 0 none, and -1 undecided,
// so the caller must use IntersectSeg. A side value of 0 means the side is not certain. Both ends
// of b surely on one side of a must be ruled out before the call, as only the matching test for a
// is made here.
int SegXs::StraightShortcutRest(const GmPoint& a0, const GmPoint& a1, const GmPoint& b0, const GmPoint& b1, int sb0,
                                int sb1, double M, double aSlack) {
  const int sb[2] = {sb0, sb1};
  if (sb[0] == 0 && sb[1] == 0) return -1;  // b may lie along a: collinear overlap
  auto mag = [](int64_t v) { return v < 0 ? -v : v; };
  const int64_t adx = mag(int64_t(a1.x) - a0.x), ady = mag(int64_t(a1.y) - a0.y);
  const double common = M * M * 0x1p-46 + 2.0;
  const int64_t bdx = mag(int64_t(b1.x) - b0.x), bdy = mag(int64_t(b1.y) - b0.y);
  if ((bdx | bdy) == 0) return -1;
  const double bLen1 = double(bdx + bdy), bSlack = bLen1 * M * 0x1p-40 + common;
  const int sa[2] = {SureSide(b0, b1, a0, bLen1, bSlack), SureSide(b0, b1, a1, bLen1, bSlack)};
  if (sa[0] != 0 && sa[0] == sa[1]) return 0;  // a wholly on one side of b's line
  // One shared end, each other end surely off the other's line, and the
  // rounding too small to move the shared end off either line: IntersectSeg
  // answers the shared end with the end parameters.
  const GmPoint a[2] = {a0, a1}, b[2] = {b0, b1};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      if (a[i] != b[j]) continue;
      // At a shared end the far ends decide: if either might lie on the other's line, the pieces
      // could overlap, and the case is left undecided.
      if (sb[1 - j] == 0 || sa[1 - i] == 0) return -1;
      if (aSlack > double(std::max(adx, ady)) * kOnLine || bSlack > double(std::max(bdx, bdy)) * kOnLine) return -1;
      pts[0] = a[i];
      par[0] = double(i);
      otherPar[0] = double(j);
      order[0] = otherOrder[0] = 0;
      count = 1;
      return 1;
    }
  // An end whose side is uncertain may touch the other line, which needs the end handling of the
  // full routine.
  if (sb[0] == 0 || sb[1] == 0 || sa[0] == 0 || sa[1] == 0) return -1;
  // Each piece's ends surely on opposite sides of the other's line, beyond
  // the on-line tolerance: the pieces cross properly (so their boxes
  // overlap), and IntersectSeg goes straight to the crossing of the two
  // lines, which is worked out here as it does.
  const GmLCoord la{GmDPoint(a0), GmDPoint(a1)}, lb{GmDPoint(b0), GmDPoint(b1)};
  GmDPoint x;
  if (!la.Intersect(lb, x)) return 0;
  pts[0] = RndPt(x);
  par[0] = ChordParameter(a0, a1, la, pts[0]);
  otherPar[0] = ChordParameter(b0, b1, lb, pts[0]);
  order[0] = otherOrder[0] = 0;
  count = 1;
  return 1;
}

// Compares the pieces as intervals along the longer axis of this one. Returns 0 when they are
// apart, 1 when they only touch and 2 for a shared stretch; coincident is set only for the last.
int PESeg::SortCollinearSegs(const PESeg& other, GmPoint pts[2], double par[2], double otherPar[2],
                             bool& coincident) const {
  GmPoint a0 = GetEndLoc(Start), a1 = GetEndLoc(End);
  GmPoint b0 = other.GetEndLoc(Start), b1 = other.GetEndLoc(End);
  bool useX = std::llabs(int64_t(a1.x) - a0.x) > std::llabs(int64_t(a1.y) - a0.y);
  auto c = [useX](const GmPoint& p) { return useX ? int64_t(p.x) : int64_t(p.y); };
  GmPoint loA = a0, hiA = a1, loB = b0, hiB = b1;
  bool swapA = c(a1) < c(a0), swapB = c(b1) < c(b0);
  if (swapA) std::swap(loA, hiA);
  if (swapB) std::swap(loB, hiB);
  coincident = false;
  if (c(hiA) < c(loB) || c(hiB) < c(loA)) return 0;
  // Positions are worked out from the low to the high end and flipped for a piece that runs the
  // other way. With a from 0 to 100 and b from 150 to 50, the stretch 50 to 100 has parameters 0.5
  // and 1 on a, but 1 and 0.5 on b.
  auto pa = [swapA](double t) { return swapA ? 1.0 - t : t; };
  auto pb = [swapB](double t) { return swapB ? 1.0 - t : t; };
  if (c(hiA) == c(loB)) {
    pts[0] = hiA;
    par[0] = pa(1.0);
    otherPar[0] = pb(0.0);
    return 1;
  }
  if (c(hiB) == c(loA)) {
    pts[0] = loA;
    par[0] = pa(0.0);
    otherPar[0] = pb(1.0);
    return 1;
  }
  double lenA = double(c(hiA) - c(loA)), lenB = double(c(hiB) - c(loB));
  auto ratio = [](double num, double den) { return den == 0.0 ? 0.0 : num / den; };
  if (c(loA) >= c(loB)) {
    pts[0] = loA;
    par[0] = pa(0.0);
    otherPar[0] = pb(ratio(double(c(loA) - c(loB)), lenB));
  } else {
    pts[0] = loB;
    otherPar[0] = pb(0.0);
    par[0] = pa(ratio(double(c(loB) - c(loA)), lenA));
  }
  if (c(hiA) <= c(hiB)) {
    pts[1] = hiA;
    par[1] = pa(1.0);
    otherPar[1] = pb(ratio(double(c(hiA) - c(loB)), lenB));
  } else {
    pts[1] = hiB;
    otherPar[1] = pb(1.0);
    par[1] = pa(ratio(double(c(hiB) - c(loA)), lenA));
  }
  coincident = true;
  return 2;
}

// Sorts an index list and leaves the parameters in place: {0.7, 0.2, 0.5} gives {1, 2, 0}. The
// order comes from ParPrecedes. The pairwise comparison suits the short lists of crossings.
void PESeg::SortParameters(const double* pars, short* idx, int n) const {
  for (int i = 0; i < n; ++i) idx[i] = static_cast<short>(i);
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (ParPrecedes(pars[idx[j]], pars[idx[i]])) std::swap(idx[i], idx[j]);
}

// Moves the first point within the snap distance onto the end and stops. True also covers a point
// that was already there, so the caller knows the end is represented.
bool PESeg::SnapIntersectionToEnd(GmPoint* pts, int count, const GmPoint& endPt) {
  for (int i = 0; i < count; ++i)
    if (pts[i].SameAs(endPt, kSnap)) {
      pts[i] = endPt;
      return true;
    }
  return false;
}

bool PESeg::NewIntersection(const GmPoint& p, double t, double u, GmPoint* pts, int& count, double* par,
                            double* otherPar, int capacity) {
  for (int i = 0; i < count; ++i)
    if (std::fabs(t - par[i]) < kEps || std::fabs(u - otherPar[i]) < kEps) return false;
  if (count >= capacity) return false;
  pts[count] = p;
  par[count] = t;
  otherPar[count] = u;
  ++count;
  return true;
}

int PESeg::CheckMatchingEnds(const PESeg& other, GmPoint* pts, int& count, double* par, double* otherPar,
                             int capacity) const {
  int added = 0;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      if (!(end[i] == other.end[j])) continue;
      GmPoint p = end[i].GetLoc();
      // Snapping is tried before adding, so a crossing found close to a shared end becomes that
      // end instead of gaining a near duplicate. Snapped points are not part of the count
      // returned.
      if (SnapIntersectionToEnd(pts, count, p)) continue;
      if (NewIntersection(p, EndParameter(EndLoc(i)), other.EndParameter(EndLoc(j)), pts, count, par, otherPar,
                          capacity))
        ++added;
    }
  return added;
}
