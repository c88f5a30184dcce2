// PECircle: the full circle, closed geometry and carrier of the arcs'
// intersections and distances (line, segment and circle crossings, gaps).
#include <cmath>
#include <istream>
#include <ostream>

#include "pe_curves.h"
#include "pe_line.h"
#include "pe_util.h"

using namespace pe;

PEGeom* PECircle::Copy() const { return new PECircle(*this); }

// The exact box costs no more than an estimate, so the same box serves both calls; IntersectSeg
// uses it as its early rejection.
GmBbox PECircle::ApproxBounds() const { return Bounds(); }

GmBbox PECircle::Bounds() const {
  // Point arithmetic, so a circle read from text with extreme values cannot
  // overflow.
  GmPoint lo = centre - GmPoint(radius, radius), hi = centre + GmPoint(radius, radius);
  return GmBbox(lo.x, lo.y, hi.x, hi.y);
}

// Y grows upward here: top is the centre plus the radius in y. Each point differs from the centre
// in one coordinate only, so none needs rounding, and MakeMonotoneEdges can use them directly as
// arc ends.
GmBbox PECircle::Extremes(GmPoint& left, GmPoint& top, GmPoint& right, GmPoint& bottom) const {
  left = centre - GmPoint(radius, 0);
  top = centre + GmPoint(0, radius);
  right = centre + GmPoint(radius, 0);
  bottom = centre - GmPoint(0, radius);
  return Bounds();
}

namespace {

// The rotation, mirror and translation of a decomposed transform, without
// its scales and slant.
GmMatrix UnitScaleMatrix(const GmXform& x) {
  GmXform u(x);
  u.SetXScale(1.0);
  u.SetYScale(1.0);
  u.SetSlant(0.0);
  // The mask's slant bit goes together with the slant value, so the two agree when the matrix is
  // built.
  u.SetMask(u.GetMask() & ~uint32_t(GmXform::MaskSlant));
  return GmMatrix(u);
}

}  // namespace

// The caller gets a new object in every case: a circle when the transform scales both axes alike,
// otherwise an ellipse whose radii take the two scales separately while the unit matrix supplies
// the turn and mirror.
PEGeom* PECircle::Transform(const GmMatrix& m) const {
  GmXform x(m);
  if (x.IsUniform()) {
    PECircle* c = new PECircle(*this);
    if (c) c->UniformTransform(m);
    return c;
  }
  GmMatrix unit = UnitScaleMatrix(x);
  long rx = Trn(radius * x.GetXScale()), ry = Trn(radius * x.GetYScale());
  if (x.IsBackwards()) {
    GmPoint c = centre;
    c.Scale(x.GetXScale(), x.GetYScale());
    PEEllipse* e = new PEEllipse(c, rx, ry, 0.0, dir);
    if (e) e->UniformTransform(unit);
    return e;
  }
  PECircle c(*this);
  c.UniformTransform(unit);
  return new PEEllipse(c.centre, rx, ry, 0.0, dir);
}

// Only the X scale reaches the radius, so both scales must agree. Transform ensures this by
// testing IsUniform first or by passing a matrix with unit scales.
void PECircle::UniformTransform(const GmMatrix& m) {
  centre = m.Transform(centre);
  radius = Trn(radius * GmXform(m).GetXScale());
}

void PECircle::Move(const GmPoint& offset) { centre.Move(offset); }
void PECircle::Rotate(double deg) { centre.Rotate(deg); }
void PECircle::Mirror(const GmPoint& p, zem_AXIS axis) { centre.Mirror(p, axis); }

void PECircle::Scale(double factor) {
  centre.Scale(factor, factor);
  radius = Trn(radius * factor);
}

// Unlike the one-factor Scale, this leaves the circle unchanged and returns a new object. Factors
// less than kEps apart count as equal and keep a circle, scaled by sx. The result runs zem_CKW
// whatever dir is.
PEGeom* PECircle::Scale(double sx, double sy) const {
  GmPoint c = centre;
  c.Scale(sx, sy);
  if (std::fabs(sx - sy) >= kEps) return new PEEllipse(c, Trn(radius * sx), Trn(radius * sy), 0.0, zem_CKW);
  return new PECircle(c, Trn(radius * sx), zem_CKW);
}

// The outline keeps its points, but dir decides which way Offset moves, the order of the edges and
// the winding of the polygon from Sectorize.
void PECircle::Reverse() { dir = dir == zem_CCW ? zem_CKW : zem_CCW; }

// A zero radius can arise from Offset, which refuses only negative ones. Here such a radius is
// replaced, whereas ReadContents rejects it.
void PECircle::Cleanup() {
  if (radius <= 0) radius = 100;
}

// Builds a regular polygon whose chords stay within tol of the arc, apart from vertex rounding. A
// chord spanning the angle step sags by radius * (1 - cos(step / 2)), and solving for tol gives
// the step. With radius 100 and tol 1 the step is about 16.2 degrees; 360 / step is about 22.2, so
// 23 vertices result.
PEGeom* PECircle::Sectorize(double tol) const {
  PEPoly* poly = new PEPoly;
  if (!poly) return nullptr;
  double step = radius > 0 ? 2.0 * std::acos(1.0 - tol / radius) * GmRadToDeg : 0.0;
  // Outside 0 < tol <= 2 radius the chord length is undefined: a tolerance
  // of twice the radius or more gives a triangle, and below that the finest
  // division allowed.
  if ((std::isnan(step) && tol > 0) || radius <= 0) step = 120.0;
  // The negated comparison also catches NaN, which a negative tol produces, as well as the zero
  // step of a zero tol. It limits the polygon to about 100000 vertices.
  if (!(step > 360.0 / 100000.0)) step = 360.0 / 100000.0;
  double n = std::trunc(360.0 / step);
  // Rounding the count up makes the real step no larger than the computed one, so the sag does not
  // grow.
  if (n * step < 360.0) n += 1;
  if (n < 3) n = 3;
  for (int k = 0; k < int(n); ++k) {
    double a = k * 360.0 / n * GmDegToRad;
    poly->AddVertex(centre + GmPoint(Rnd(radius * std::cos(a)), Rnd(radius * std::sin(a))), GmVertex::VtxPlain);
  }
  poly->Close();
  // The loop places the vertices counter-clockwise, so only a clockwise circle needs turning
  // round.
  if (dir == zem_CKW) poly->Reverse();
  return poly;
}

int PECircle::MakeEdges(PEList& out) const { return MakeMonotoneEdges(out); }

// Cuts the circle at its four extreme points, so that x and y each run in one direction along
// every arc. The arcs follow dir and start and end at the left point, with neighbours sharing
// exact end coordinates. The return value counts the arcs added to out.
int PECircle::MakeMonotoneEdges(PEList& out) const {
  GmPoint l, t, r, b;
  Extremes(l, t, r, b);
  const GmPoint* seq[5];
  if (dir == zem_CKW) {
    const GmPoint* s[5] = {&l, &t, &r, &b, &l};
    std::copy(s, s + 5, seq);
  } else {
    const GmPoint* s[5] = {&l, &b, &r, &t, &l};
    std::copy(s, s + 5, seq);
  }
  int n = 0;
  for (int i = 0; i < 4; ++i)
    if (PEArc* a = new PEArc(centre, radius, *seq[i], *seq[i + 1], dir)) {
      out.Add(a);
      ++n;
    }
  return n;
}

// A positive d moves the outline to the left of its direction of travel: radius 50 and d 10 give
// 60 for zem_CKW and 40 otherwise. A negative radius adds nothing and returns 0, while a radius of
// exactly 0 still yields a circle.
int PECircle::Offset(double d, CornerStyle_T, PEList& out) const {
  long r = dir == zem_CKW ? Trn(radius + d) : Trn(radius - d);
  if (r < 0) return 0;
  PECircle* c = new PECircle(centre, r, dir);
  if (!c) return 0;
  out.Add(c);
  return 1;
}

int PECircle::MakePoly(long width, CornerStyle_T corner, EndCapStyle_T, PEList& out) const {
  long w = EvenWidth(width);
  long h = w / 2;
  // Working on a clockwise copy makes a positive offset grow the circle and a negative one shrink
  // it, whatever dir is.
  PECircle cw(centre, radius, zem_CKW);
  PEList tmp;
  if (cw.Offset(double(h), corner, tmp) == 0) return 0;
  PEPoly* poly = new PEPoly(*static_cast<PECircle*>(tmp.GetFirst()));
  if (!poly) return 0;
  // With radius 100 and w 20 the outer circle has radius 110 and the void 90. Once w reaches the
  // radius no void is made and the result is a full disc.
  if (w > 0 && w < radius) {
    PEList inner;
    if (cw.Offset(-double(h), corner, inner) > 0) {
      PEGeom* v = inner.Yank();
      // Yank has taken the circle out of the list, so it must be deleted here when the polygon
      // does not accept it.
      if (!poly->AddVoid(v)) delete v;
    }
  }
  out.Add(poly);
  return 1;
}

// The distance is signed: negative inside, zero on the outline. The nearest point lies on the ray
// from the centre through p; for centre (0,0), radius 10 and p (30,40), d is 50, the point is
// (6,8) and the result 40.
double PECircle::DistToPoint(const GmPoint& p, bool wantNearest, GmPoint* nearest) const {
  double d = GmDPoint(centre).Distance(GmDPoint(p));
  if (wantNearest && nearest) {
    // At the centre no direction exists and the division by d would fail, so the centre itself is
    // given.
    if (d < kEps)
      *nearest = centre;
    else
      *nearest = GmPoint(Trn(centre.x + (double(p.x) - centre.x) * radius / d),
                         Trn(centre.y + (double(p.y) - centre.y) * radius / d));
  }
  return d - radius;
}

// The outline is a band reaching tol to either side, with both limits counted as SideOn; Contains
// therefore accepts points up to tol outside.
PEGeom::Side PECircle::PointInCircle(const GmPoint& p, double tol) const {
  double d = DistToPoint(p, false, nullptr);
  if (d > tol) return SideOutside;
  if (d >= -tol) return SideOn;
  return SideInside;
}

bool PECircle::Contains(const GmPoint& p, double tol) const { return PointInCircle(p, tol) != SideOutside; }

double PECircle::DistToDPoint(const GmDPoint& p) const { return GmDPoint(centre).Distance(p) - radius; }

double PECircle::GetLength() const { return radius * 6.283185307179586; }
// The cast comes before the product, so squaring a large radius does not overflow an integer.
double PECircle::GetArea() const { return double(radius) * radius * 3.141592653589793; }

// Treats p1 and p2 as an endless line; IntersectSeg does the limiting to the segment. The
// crossings lie half a chord either side of the foot P: radius 5 and distance 3 give h = 4. The
// first point is the one towards p1.
int PECircle::IntersectSegLine(const GmDPoint& p1, const GmDPoint& p2, GmDPoint pts[2]) const {
  GmLCoord line(p1, p2);
  double d = line.Distance(GmDPoint(centre));
  GmDPoint P = line.Project(GmDPoint(centre));
  // Tangency is tested before the miss below, so a line up to kEps outside the circle still
  // touches it.
  if (std::fabs(d - radius) < kEps) {
    pts[0] = P;
    return 1;
  }
  if (d >= radius) return 0;
  GmDPoint u = p2 - p1;
  u.Normalize();
  double h = std::sqrt(double(radius) * radius - d * d);
  pts[0] = GmDPoint(Rnd(P.x - u.x * h), Rnd(P.y - u.y * h));
  pts[1] = GmDPoint(Rnd(P.x + u.x * h), Rnd(P.y + u.y * h));
  return 2;
}

int PECircle::IntersectSeg(const PESeg& seg, GmPoint pts[2], double angles[2], double segPar[2]) const {
  if (!ApproxBounds().Overlaps(seg.ApproxBounds())) return 0;
  GmPoint s = seg.GetEndLoc(PESeg::Start), e = seg.GetEndLoc(PESeg::End);
  GmDPoint line[2];
  int m = IntersectSegLine(GmDPoint(s), GmDPoint(e), line);
  int n = 0;
  double dx = double(e.x) - s.x, dy = double(e.y) - s.y;
  for (int i = 0; i < m; ++i) {
    GmPoint p = RndPt(line[i]);
    double t;
    // The parameter is taken along the axis with the longer span, which keeps the divisor away
    // from zero; a segment of no length gets 0.
    if (std::fabs(dy) > std::fabs(dx))
      t = (p.y - s.y) / dy;
    else if (dx != 0.0)
      t = (p.x - s.x) / dx;
    else
      t = 0.0;
    // Both segment ends count as hits. Rejected points leave no gap, because the three output
    // arrays are filled by n rather than i.
    if (t < 0.0 || t > 1.0) continue;
    pts[n] = p;
    segPar[n] = t;
    angles[n] = centre.SegmentAngleDegrees(p);
    ++n;
  }
  return n;
}

int PECircle::IntersectCircle(const PECircle& other, GmPoint pts[2], double angles[2], double otherAngles[2],
                              bool& coincident) const {
  coincident = false;
  // Coincident circles also return 0, so callers must look at the flag to tell them from circles
  // that do not meet. The widening to 64 bits keeps the difference from overflowing.
  if (centre == other.centre && std::abs(int64_t(radius) - other.radius) < 2) {
    coincident = true;
    return 0;
  }
  GmDPoint c1(centre), c2(other.centre);
  double d = c1.Distance(c2);
  double r1 = radius, r2 = other.radius;
  int n = 0;
  if (std::fabs(d - (r1 + r2)) < kEps) {
    pts[0] = GmPoint(Trn(c1.x + (c2.x - c1.x) * r1 / d), Trn(c1.y + (c2.y - c1.y) * r1 / d));
    n = 1;
  } else if (d > r1 + r2) {
    return 0;
  } else {
    double m = std::min(r1, r2), l = std::max(r1, r2);
    if (std::fabs(d + m - l) < kEps) {
      if (d == 0.0) return 0;
      // When one circle touches the other from inside, the contact lies beyond the smaller one's
      // centre: towards c2 if this circle is the larger, away from it otherwise.
      double s = r1 >= r2 ? 1.0 : -1.0;
      pts[0] = GmPoint(Trn(c1.x + s * (c2.x - c1.x) * r1 / d), Trn(c1.y + s * (c2.y - c1.y) * r1 / d));
      n = 1;
    } else if (l <= d + m) {
      // a is the distance from c1 along the centre line to the common chord, and h is half that
      // chord. Radii 5 and 5 with d = 6 give a = 3 and h = 4.
      double a = (r1 * r1 + d * d - r2 * r2) / (2 * d);
      double hh = r1 * r1 - a * a;
      double h = hh > 0 ? std::sqrt(hh) : 0.0;
      GmDPoint M(c1.x + (c2.x - c1.x) * a / d, c1.y + (c2.y - c1.y) * a / d);
      GmDPoint w(c2.y - c1.y, c1.x - c2.x);
      w.Normalize();
      w = GmDPoint(w.x * h, w.y * h);
      pts[0] = RndPt(M + w);
      pts[1] = RndPt(M - w);
      n = 2;
    } else {
      return 0;
    }
  }
  for (int i = 0; i < n; ++i) {
    angles[i] = centre.SegmentAngleDegrees(pts[i]);
    otherAngles[i] = other.centre.SegmentAngleDegrees(pts[i]);
  }
  return n;
}

// A line that touches or crosses the circle returns 0 without setting onCircle or onLine, so these
// are valid only with a positive result.
double PECircle::DistToSegLine(const GmDPoint& p1, const GmDPoint& p2, GmPoint& onCircle, GmPoint& onLine) const {
  GmLCoord line(p1, p2);
  double d = line.Distance(GmDPoint(centre));
  if (d < radius + kEps) return 0.0;
  GmDPoint proj = line.Project(GmDPoint(centre));
  onLine = RndPt(proj);
  onCircle = GmPoint(Trn(centre.x + (proj.x - centre.x) * radius / d), Trn(centre.y + (proj.y - centre.y) * radius / d));
  return d - radius;
}

// The sign tells the arrangement: positive when the circles are apart or this one lies inside the
// other, negative when the other lies inside this one. Radii 10 and 4 with centres 3 apart give
// -3. Circles that meet return 0 and leave both points unset.
double PECircle::DistToCircle(const PECircle& other, GmPoint& onThis, GmPoint& onOther) const {
  GmDPoint c1(centre), c2(other.centre);
  double d = c1.Distance(c2);
  double r1 = radius, r2 = other.radius;
  if (std::fabs(d - (r1 + r2)) < kEps) return 0.0;
  double result;
  if (d > r1 + r2)
    result = d - r1 - r2;
  else if (r2 > d + r1)
    result = r2 - (r1 + d);
  else if (r1 > d + r2)
    result = -(r1 - (r2 + d));
  else
    return 0.0;
  // The segment between the centres, extended by a radius from each end,
  // gives the facing points; concentric circles face along +x.
  GmPoint a = centre, b = other.centre;
  if (a == b) b = a + GmPoint(1, 0);
  PESeg toThis(b.x, b.y, a.x, a.y), toOther(a.x, a.y, b.x, b.y);
  if (d > r1 + r2) {
    onThis = RndPt(toThis.ExtendedSegPt(-r1));
    onOther = RndPt(toOther.ExtendedSegPt(-r2));
  } else if (r2 > d + r1) {
    onThis = RndPt(toThis.ExtendedSegPt(r1));
    onOther = RndPt(toOther.ExtendedSegPt(-r2));
  } else {
    onThis = RndPt(toThis.ExtendedSegPt(-r1));
    onOther = RndPt(toOther.ExtendedSegPt(r2));
  }
  return result;
}

bool PECircle::GetTangentPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const {
  if (PointInCircle(from, 10.0) == SideOn) {
    out = from;
    return true;
  }
  GmDPoint v = GmDPoint(from) - GmDPoint(centre);
  double D = v.Norm();
  double r = radius;
  // Inside the circle there is no tangent: the point of the outline nearest
  // the reference is answered.
  if (D < r) return GetPerpendicularPoint(from, pick, out, second);
  GmPoint cand[2];
  TangentCandidates(centre, r, v, cand);
  // Of the two tangent points the one nearer to pick wins; a tie goes to the second.
  out = cand[0].Distance(pick) < cand[1].Distance(pick) ? cand[0] : cand[1];
  if (second) *second = TangentSecond(out, centre);
  return true;
}

bool PECircle::GetPerpendicularPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const {
  // From the centre every direction is perpendicular to the outline, so the topmost point is
  // chosen.
  if (from == centre) {
    out = centre + GmPoint(0, radius);
  } else if (PointInCircle(from, 10.0) == SideOn) {
    out = from;
  } else {
    GmPoint cand[2];
    RadialCandidates(centre, radius, GmDPoint(from) - GmDPoint(centre), cand);
    out = cand[0].Distance(pick) < cand[1].Distance(pick) ? cand[0] : cand[1];
  }
  if (second) *second = TangentSecond(out, centre);
  return true;
}

bool PECircle::GetNearestPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const {
  return GetPerpendicularPoint(from, pick, out, second);
}

bool PECircle::GetCenterPoint(const GmPoint& from, const GmPoint&, GmPoint& out, GmPoint* second) const {
  out = centre;
  GmPoint v = from - centre;
  // The vector towards from is turned a quarter clockwise, so the line from the centre to second
  // is perpendicular to the one to from.
  if (second) *second = centre + GmPoint(v.y, -v.x);
  return true;
}

void PECircle::Dump(std::ostream& os, int indent) const {
  Indent(os, indent);
  os << "CIRCLE: Center=";
  centre.Dump(os, 0);
  os << " Radius=" << radius << " Dir=" << int(dir) << "\n";
}

// ReadContents asks for these names in the same order, so the two must change together. The
// direction is not written.
void PECircle::SaveContents(std::ostream& os, int indent) const {
  SavePoint(os, "CENTER", centre, indent);
  SaveValue(os, "RADIUS", radius, indent);
  SaveValue(os, "ISFILLED", 1, indent);
}

bool PECircle::ReadContents(std::istream& is) {
  GmPoint c;
  long r = 0, filled = 0;
  if (!ReadNamedPoint(is, "CENTER", c) || !ReadNamedValue(is, "RADIUS", r) || !ReadNamedValue(is, "ISFILLED", filled))
    return false;
  if (r <= 0) return false;  // damaged: no circle has such a radius
  // The members are assigned only after every value has been read and checked, so a failed read
  // leaves the circle as it was.
  centre = c;
  radius = static_cast<int32_t>(r);
  return true;
}
