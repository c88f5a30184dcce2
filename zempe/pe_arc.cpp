// PEArc: the circular arc piece. Parameters are angles in degrees seen from
// the centre; monotone splitting at the axis points, intersections through
// the full circle, sectorizing into chords, offsets, strokes and snap points.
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

// Monotone splitting never needs more levels than this; a piece reaching it
// is kept as it is.
constexpr int kMaxSplitDepth = 16;
// Chords of one sectorized arc or circle are at most this many.
constexpr double kPeArcMaxChords = 100000.0;

// Raises t by the fewest whole turns that bring it to floor or above; a t already there comes back
// unchanged and is not folded down. With floor 350, t = 10 needs ceil(340 / 360) = 1 turn and
// becomes 370.
double Wrap360Up(double t, double floor) {
  if (t < floor) t += std::ceil((floor - t) / 360.0) * 360.0;
  return t;
}

// Whether the direction p from the centre lies on the counter-clockwise
// sweep from u to v, decided from the signs of cross products where each
// sign is far beyond rounding (sines above 1e-9): 1 on the sweep, 0 off it,
// -1 where a direction lies too near an end, an end's opposite or the sweep
// is too near none or half a turn, and only the angles can tell.
int ArcSweepHolds(const GmDPoint& u, const GmDPoint& v, const GmDPoint& p) {
  // A cross product is the product of both lengths and the sine, so comparing its square with
  // kSure times the squared lengths tests the sine without a root or a division. A zero vector
  // gives 0 > 0 and counts as unsure.
  constexpr double kSure = 1e-18;  // squared sine beyond rounding
  const double uu = u.x * u.x + u.y * u.y, vv = v.x * v.x + v.y * v.y, pp = p.x * p.x + p.y * p.y;
  const double cuv = u.x * v.y - u.y * v.x, cup = u.x * p.y - u.y * p.x, cpv = p.x * v.y - p.y * v.x;
  auto sure = [](double c, double a, double b) { return c * c > kSure * a * b; };
  if (!sure(cuv, uu, vv)) return -1;
  const bool upSure = sure(cup, uu, pp), pvSure = sure(cpv, pp, vv);
  // With u = (1,0) and v = (0,1), p = (1,1) gives cup = 1 and cpv = 1, so it is on the sweep; p =
  // (-1,1) gives cpv = -1 and is off it.
  if (cuv > 0) {
    // less than half a turn: on it when p is after u and before v
    if ((upSure && cup < 0) || (pvSure && cpv < 0)) return 0;
    return upSure && pvSure ? 1 : -1;
  }
  // more than half a turn: off it only when p lies before u and after v
  if ((upSure && cup > 0) || (pvSure && cpv > 0)) return 1;
  // With u = (0,1) and v = (1,0) the sweep is three quarters of a turn. For p = (1,1) both cup and
  // cpv are -1, which places it in the quarter left out.
  return upSure && pvSure ? 0 : -1;
}

// The sums are formed in 64 bits because two large 32-bit coordinates could overflow. The division
// drops the fraction towards zero, so -3 and 0 give -1.
GmPoint Midpoint(const GmPoint& a, const GmPoint& b) {
  return GmPoint(static_cast<int32_t>((int64_t(a.x) + b.x) / 2), static_cast<int32_t>((int64_t(a.y) + b.y) / 2));
}

}  // namespace

// The values are taken as given: nothing here checks that s and e lie at distance r from c.
PEArc::PEArc(const GmPoint& c, long r, const GmPoint& s, const GmPoint& e, zem_CLOCKDIR d)
    : PESeg(GmVertex(s, GmVertex::VtxPlain), GmVertex(e, GmVertex::VtxPlain)),
      centre(c),
      radius(static_cast<int32_t>(r)),
      dir(d) {}

// p2 is not stored. It serves to find the circle and the sense of turning, after which the arc is
// known by its ends, centre and direction.
PEArc::PEArc(const GmPoint& p1, const GmPoint& p2, const GmPoint& p3)
    : PESeg(GmVertex(p1, GmVertex::VtxPlain), GmVertex(p3, GmVertex::VtxPlain)) {
  CalcCenterRadius(p1, p2, p3);
  dir = CalcDir(p1, p2, p3);
}

// Takes the layout that GetDefVtxs writes: radiusDir is no position but carries the radius in x
// and the direction in y. A y other than zem_CKW is read as counter-clockwise.
PEArc::PEArc(const GmPoint& start, const GmPoint& c, const GmPoint& radiusDir, const GmPoint& e)
    : PESeg(GmVertex(start, GmVertex::VtxPlain), GmVertex(e, GmVertex::VtxPlain)),
      centre(c),
      radius(radiusDir.x),
      dir(radiusDir.y == zem_CKW ? zem_CKW : zem_CCW) {}

// Finds the circle through the three points. Where there is none it still settles on one: equal
// outer points make p1-p2 a diameter, and points nearly in line make p1-p3 a diameter.
void PEArc::CalcCenterRadius(const GmPoint& p1, const GmPoint& p2, const GmPoint& p3) {
  GmDPoint a(p1), b(p2), c(p3), m;
  if (p1 == p3) {
    m = GmDPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
  } else {
    // det is twice the signed area of the triangle, so it nears 0 as the points fall into line.
    // For (0,0), (10,10), (20,0) it is -200, and the formulas below give the centre (10,0) and a
    // radius of 10.
    double det = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::fabs(det) < 0.00001) {
      m = GmDPoint((a.x + c.x) / 2, (a.y + c.y) / 2);
    } else {
      double a2 = a.SqrNorm(), b2 = b.SqrNorm(), c2 = c.SqrNorm();
      double d = 2 * det;
      m.x = (a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d;
      m.y = (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d;
    }
  }
  // Points almost in line put the centre very far away, so it is clamped before it is turned into
  // integer coordinates. The radius is then measured from the clamped but still unrounded centre.
  m.x = std::clamp(m.x, -double(kMaxCoord), double(kMaxCoord));
  m.y = std::clamp(m.y, -double(kMaxCoord), double(kMaxCoord));
  centre = RndPt(m);
  radius = Trn(m.Distance(a));
}

// Answers null in the cases where CalcCenterRadius would substitute a diameter, and also for a
// centre out of range, instead of clamping it. The caller owns the result.
PEArc* PEArc::CreateArc3Pt(const GmPoint& p1, const GmPoint& p2, const GmPoint& p3) {
  if (p1 == p3) return nullptr;
  GmDPoint a(p1), b(p2), c(p3);
  double det = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (std::fabs(det) < 0.00001) return nullptr;
  double a2 = a.SqrNorm(), b2 = b.SqrNorm(), c2 = c.SqrNorm();
  double d = 2 * det;
  GmDPoint m((a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
             (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d);
  constexpr double lim = 357500001.0;
  if (std::fabs(m.x) > lim || std::fabs(m.y) > lim) return nullptr;
  PEArc* arc = new PEArc;
  if (!arc) return nullptr;
  arc->centre = RndPt(m);
  arc->radius = Trn(m.Distance(a));
  arc->dir = CalcDir(p1, p2, p3);
  return arc;
}

PEGeom* PEArc::Copy() const { return new PEArc(*this); }

// Ends that meet stand for the whole circle, not for an empty arc; Sectorize and MakeEdges depend
// on this reading.
bool PEArc::IsClosed() const { return end[0] == end[1]; }

// Gives the ends so that going from first to second in the sense of order runs along the arc.
// Asking for zem_CCW lets the angle code below treat a clockwise arc as a counter-clockwise one
// with its ends exchanged.
void PEArc::GetEndsSorted(GmPoint& first, GmPoint& second, zem_CLOCKDIR order) const {
  if (order == dir) {
    first = GetEndLoc(Start);
    second = GetEndLoc(End);
  } else {
    first = GetEndLoc(End);
    second = GetEndLoc(Start);
  }
}

// Makes a1 at least a0 so that the sweep is a plain difference: angles 350 and 10 become 350 and
// 370. Equal angles stay equal, so a closed arc shows a sweep of 0 and has to be told apart with
// IsClosed.
void PEArc::SortedEndAngles(double& a0, double& a1) const {
  GmPoint s, e;
  GetEndsSorted(s, e, zem_CCW);
  a0 = (s - centre).AngleDegrees();
  a1 = (e - centre).AngleDegrees();
  if (a1 < a0) a1 += 360.0;
}

double PEArc::SubtendedAngleDegrees() const {
  if (IsClosed()) return 0.0;
  GmPoint s, e;
  GetEndsSorted(s, e, zem_CCW);
  return centre.InternalAngleDegrees(s, e);
}

// The radius vector turned a quarter turn in the direction of travel. It is not normalised: its
// length is the distance of p from the centre. For p 10 to the right of the centre it is (0,10)
// counter-clockwise and (0,-10) clockwise.
GmDPoint PEArc::TangentVector(const GmPoint& p) const {
  GmDPoint v = GmDPoint(p) - GmDPoint(centre);
  return dir == zem_CCW ? GmDPoint(-v.y, v.x) : GmDPoint(v.y, -v.x);
}

// Points to the left of the direction of travel: towards the centre on a counter-clockwise arc and
// away from it on a clockwise one.
GmDPoint PEArc::NormalVector(const GmPoint& p) const {
  GmDPoint v = GmDPoint(p) - GmDPoint(centre);
  return dir == zem_CCW ? GmDPoint(-v.x, -v.y) : v;
}

GmBbox PEArc::ApproxBounds() const { return Bounds(); }

GmBbox PEArc::Bounds() const {
  GmBbox b(GetEndLoc(Start), GetEndLoc(End));
  // A monotone arc has no axis point inside its sweep except one closer than kSnap to an end, so
  // the ends give the box to within that distance.
  if (IsMonotone()) return b;
  double a0, a1;
  SortedEndAngles(a0, a1);
  // The upper angle can pass 360, so the axis directions are tested one turn higher too. A sweep
  // from 300 to 460 contains 360 and 450 and therefore reaches the rightmost and the topmost
  // point.
  auto in = [&](double t) { return a0 < t && t < a1; };
  if (in(360)) b.Adjust(centre + GmPoint(radius, 0));
  if (in(90) || in(450)) b.Adjust(centre + GmPoint(0, radius));
  if (in(180) || in(540)) b.Adjust(centre + GmPoint(-radius, 0));
  if (in(270) || in(630)) b.Adjust(centre + GmPoint(0, -radius));
  return b;
}

GmBbox PEArc::Extremes(GmPoint& left, GmPoint& top, GmPoint& right, GmPoint& bottom) const {
  GmBbox b = PESeg::Extremes(left, top, right, bottom);
  double a0, a1;
  SortedEndAngles(a0, a1);
  auto in = [&](double t) { return a0 < t && t < a1; };
  // The assignment inside the call does two jobs: it replaces the extreme found from the ends and
  // widens the box by the same point.
  if (in(360)) b.Adjust(right = centre + GmPoint(radius, 0));
  if (in(90) || in(450)) b.Adjust(top = centre + GmPoint(0, radius));
  if (in(180) || in(540)) b.Adjust(left = centre + GmPoint(-radius, 0));
  if (in(270) || in(630)) b.Adjust(bottom = centre + GmPoint(0, -radius));
  return b;
}

PEGeom* PEArc::Transform(const GmMatrix& m) const { return TransformByParts(*this, m); }

void PEArc::UniformTransform(const GmMatrix& m) { PEGeom::UniformTransform(m); }

void PEArc::Move(const GmPoint& offset) {
  centre.Move(offset);
  PESeg::Move(offset);
}

void PEArc::Rotate(double deg) {
  centre.Rotate(deg);
  PESeg::Rotate(deg);
  // Turning shifts the axis points along the arc, so the stored answer no longer holds; 2 marks it
  // as to be worked out again. Move can keep the answer because it changes no angle.
  monotone = 2;
}

void PEArc::Mirror(const GmPoint& p, zem_AXIS axis) {
  centre.Mirror(p, axis);
  PESeg::Mirror(p, axis);
  // A reflection reverses the sense of turning. With the old direction the mirrored ends would
  // bound the other part of the circle.
  dir = dir == zem_CCW ? zem_CKW : zem_CCW;
}

void PEArc::Scale(double factor) {
  PESeg::Scale(factor);
  centre.Scale(factor, factor);
  radius = Trn(radius * factor);
}

// Scales the full circle first and lets the type of the result decide whether an arc or an
// elliptical arc is built. That full shape lends its centre and radii and is deleted; the ends are
// scaled on their own. The caller owns the result.
PEGeom* PEArc::Scale(double sx, double sy) const {
  PECircle full(centre, radius, zem_CKW);
  PEGeom* g = full.Scale(sx, sy);
  if (!g) return nullptr;
  GmPoint s = GetEndLoc(Start), e = GetEndLoc(End);
  s.Scale(sx, sy);
  e.Scale(sx, sy);
  PEGeom* r = nullptr;
  if (g->GetGeomType() == PE_CIRCLE) {
    auto* c = static_cast<PECircle*>(g);
    r = new PEArc(c->GetCenter(), c->GetRadius(), s, e, dir);
  } else {
    auto* el = static_cast<PEEllipse*>(g);
    r = new PEEllarc(el->GetCenter(), el->GetMajorRadius(), el->GetMinorRadius(), s, e, 0.0, dir);
  }
  delete g;
  return r;
}

// Ends and direction must change together. Changing one alone would select the complementary part
// of the circle.
void PEArc::Reverse() {
  PESeg::Reverse();
  dir = dir == zem_CCW ? zem_CKW : zem_CCW;
}

bool PEArc::Valid() const { return centre.Valid() && radius > 0; }

// Chords are laid counter-clockwise for both directions, and the line is reversed at the end for a
// clockwise arc. The caller owns the line.
PEGeom* PEArc::Sectorize(double tol) const {
  PELine* line = new PELine;
  if (!line) return nullptr;
  GmPoint s = GetEndLoc(Start), e = GetEndLoc(End);
  // Below the tolerance one straight piece is close enough. The test also keeps a zero radius out
  // of the division tol / radius, and keeps the acos argument from going below 0.
  if (!Valid() || radius < tol) {
    line->AddVertex(s, GmVertex::VtxPlain);
    line->AddVertex(e, GmVertex::VtxPlain);
    return line;
  }
  double a0, a1;
  SortedEndAngles(a0, a1);
  double sweep = a1 - a0;
  // A sweep of 0 would make n = 0 and the division sweep / n meaningless, so the whole circle is
  // divided instead.
  if (IsClosed() || std::fabs(sweep) < kEps) {
    delete line;
    return PECircle(centre, radius, zem_CKW).Sectorize(tol);
  }
  // A chord whose middle lies tol away from the arc spans 2 * acos(1 - tol / radius). With radius
  // 1000 and tol 1 that is about 5.13 degrees. A negative tol makes acos return NaN, which the
  // negated comparison below catches as well.
  double step = 2.0 * std::acos(1.0 - tol / radius) * GmRadToDeg;
  // A tolerance of 0 or below has no chord length; the finest allowed
  // division is taken instead.
  if (!(step > sweep / kPeArcMaxChords)) step = sweep / kPeArcMaxChords;
  // The count is rounded up so that inc does not exceed step: a sweep of 90 at 5.13 gives 17, then
  // 18 chords of 5 degrees.
  double n = std::trunc(sweep / step);
  if (n * step < sweep) n += 1;
  double inc = sweep / n;
  GmPoint first, last;
  GetEndsSorted(first, last, zem_CCW);
  // The stored ends are used instead of computed points, so the line meets its neighbours exactly.
  line->AddVertex(first, GmVertex::VtxPlain);
  for (int k = 1; k < int(n); ++k) {
    double a = (a0 + k * inc) * GmDegToRad;
    line->AddVertex(centre + GmPoint(Rnd(radius * std::cos(a)), Rnd(radius * std::sin(a))), GmVertex::VtxPlain);
  }
  line->AddVertex(last, GmVertex::VtxPlain);
  if (dir == zem_CKW) line->Reverse();
  return line;
}

// A closed arc goes out as two edges, so that no edge begins and ends at the same point. IntSplit
// shortens c in place, which leaves the copy already added as the first part.
int PEArc::MakeEdges(PEList& out) const {
  PEArc* c = new PEArc(*this);
  if (!c) return 0;
  out.Add(c);
  int n = 1;
  if (IsClosed()) {
    double t;
    if (PESeg* second = c->IntSplit(t)) {
      out.Add(second);
      ++n;
    }
  }
  return n;
}

int PEArc::MakeMonotoneEdges(PEList& out) const { return MakeMonotoneEdgesTo(out, 0); }

// Adds the monotone pieces in order from start to end and returns their number. It splits a
// private copy, so the arc itself is unchanged; a zero radius adds nothing.
int PEArc::MakeMonotoneEdgesTo(PEList& out, int depth) const {
  if (radius == 0) return 0;
  PEArc* c = new PEArc(*this);
  if (!c) return 0;
  if (c->IsMonotone() || depth >= kMaxSplitDepth) {
    out.Add(c);
    return 1;
  }
  // An arc this flat is replaced by the straight segment between its ends instead of being split
  // further.
  if (c->IsFlat(0.0)) {
    delete c;
    PESeg* s = new PESeg(end[0], end[1]);
    if (!s) return 0;
    out.Add(s);
    return 1;
  }
  PESeg* second = c->MonotoneSplit(false);
  int n = c->MakeMonotoneEdgesTo(out, depth + 1);
  // The cast holds because MonotoneParSplit creates a PEArc. The recursion adds copies of its own,
  // so both halves are deleted here.
  if (second) n += static_cast<PEArc*>(second)->MakeMonotoneEdgesTo(out, depth + 1);
  delete c;
  delete second;
  return n;
}

// Returns the number of polygons added, 0 or 1. A flat arc is handled as a straight segment; the
// outline traced from a curved one is turned clockwise if it comes out the other way.
int PEArc::MakePoly(long width, CornerStyle_T corner, EndCapStyle_T cap, PEList& out) const {
  long w = EvenWidth(width);
  if (IsFlat(0.0)) return PESeg(end[0], end[1]).MakePoly(w, corner, cap, out);
  PELine line(*this);
  PEPoly* p = line.TraceToPolygon(double(w), corner, cap, PELine::ClosedBothSides);
  if (!p) return 0;
  if (p->GetDir() == zem_CCW) p->Reverse();
  out.Add(p);
  return 1;
}

double PEArc::GetLength() const { return SubtendedAngleDegrees() * radius * GmDegToRad; }

void PEArc::Dump(std::ostream& os, int indent) const {
  Indent(os, indent);
  os << "(";
  end[0].Dump(os, 0);
  os << ", ";
  end[1].Dump(os, 0);
  os << ") Center=";
  centre.Dump(os, 0);
  os << " Radius=" << radius << " Dir=" << int(dir) << " Monotone=" << IsMonotone() << "\n";
}

void PEArc::SaveContents(std::ostream& os, int indent) const {
  SavePoint(os, "CENTER", centre, indent);
  SaveValue(os, "RADIUS", radius, indent);
  SavePoint(os, "START", GetEndLoc(Start), indent);
  SavePoint(os, "ENDPT", GetEndLoc(End), indent);
  SaveDir(os, dir, indent);
}

// Everything is read into locals first, so a failed read leaves the arc as it was. The fields must
// come in the order in which SaveContents writes them.
bool PEArc::ReadContents(std::istream& is) {
  GmPoint c, s, e;
  long r = 0;
  zem_CLOCKDIR d = zem_CCW;
  if (!ReadNamedPoint(is, "CENTER", c) || !ReadNamedValue(is, "RADIUS", r) || !ReadNamedPoint(is, "START", s) ||
      !ReadNamedPoint(is, "ENDPT", e) || !ReadDir(is, d))
    return false;
  if (r <= 0) return false;  // damaged: no arc has such a radius
  centre = c;
  radius = static_cast<int32_t>(r);
  end[0].SetLoc(s);
  end[1].SetLoc(e);
  dir = d;
  monotone = 2;
  return true;
}

// Fills four of the five slots in the order start, centre, radius with direction, end, and the
// four-point constructor reads them back. The middle two are marked VtxArc because they are not
// points on the outline.
int PEArc::GetDefVtxs(GmVertex out[5]) const {
  out[0] = end[0];
  out[1] = GmVertex(centre, GmVertex::VtxArc);
  out[2] = GmVertex(GmPoint(radius, dir), GmVertex::VtxArc);
  out[3] = end[1];
  return 4;
}

// The parameter is the direction from the centre and ignores the distance, so a point off the
// circle gets the parameter of its radial projection.
double PEArc::PointInvert(const GmPoint& p) const { return centre.SegmentAngleDegrees(p); }

double PEArc::EndParameter(EndLoc e) const { return centre.SegmentAngleDegrees(GetEndLoc(e)); }

// A point whose direction misses the sweep gets the parameter of the nearer end, and the end
// vertex when both are equally far.
double PEArc::PointProject(const GmPoint& p) const {
  double a = PointInvert(p);
  if (ParInRange(a)) return a;
  GmPoint s = GetEndLoc(Start), e = GetEndLoc(End);
  return EndParameter(p.Distance(s) < p.Distance(e) ? Start : End);
}

// Gives parameters that run without a jump from start to end: rising on a counter-clockwise arc,
// falling on a clockwise one, the lower one not negative. Counter-clockwise from 350 to 10 gives
// 350 and 370; clockwise from 10 to 350 gives 370 and 350.
void PEArc::ParameterRange(double& s, double& e) const {
  s = EndParameter(Start);
  e = EndParameter(End);
  if (dir == zem_CCW) {
    s = Wrap360Up(s, 0.0);
    e = Wrap360Up(e, s);
  } else {
    e = Wrap360Up(e, 0.0);
    s = Wrap360Up(s, e);
  }
}

// Both ends count as on the arc. With ends at 350 and 10, t = 5 is raised to 365 and lies within
// 350 to 370, while t = 20 becomes 380 and does not. A t a full turn or more above the first end
// counts as off the arc.
bool PEArc::ParInRange(double t) const {
  if (!std::isfinite(t)) return false;
  GmPoint s, e;
  GetEndsSorted(s, e, zem_CCW);
  double a0 = centre.SegmentAngleDegrees(s);
  if (a0 < 0) a0 += 360.0;
  double a1 = Wrap360Up(centre.SegmentAngleDegrees(e), a0);
  t = Wrap360Up(t, a0);
  return t <= a1;
}

bool PEArc::ParsEqual(double a, double b) const {
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  a -= std::ceil((a - b) / 360.0) * 360.0;  // largest a + k*360 not above b
  if (a > b) a -= 360.0;
  return b - a < kEps;
}

bool PEArc::ParPrecedes(double a, double b) const {
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  double s, e;
  ParameterRange(s, e);
  // Brings v into the first turn counted from the arc's start in the direction of travel. A value
  // off the arc therefore lands beyond the end: on a counter-clockwise 350 to 370, v = 20 becomes
  // 380. PointOnSeg needs this order to notice points past the end.
  auto fold = [&](double v) {
    if (dir == zem_CCW) {
      if (v > e) v -= std::ceil((v - e) / 360.0) * 360.0;
      if (v < s) v += std::ceil((s - v) / 360.0) * 360.0;
    } else {
      if (v < e) v += std::ceil((e - v) / 360.0) * 360.0;
      if (v > s) v -= std::ceil((v - s) / 360.0) * 360.0;
    }
    return v;
  };
  a = fold(a);
  b = fold(b);
  return dir == zem_CCW ? a < b : a > b;
}

GmDPoint PEArc::EndTangent(EndLoc e) const { return TangentVector(GetEndLoc(e)); }
GmDPoint PEArc::GetTangent(double t) const { return TangentVector(Evaluate(t)); }
GmDPoint PEArc::EndNormal(EndLoc e) const { return NormalVector(GetEndLoc(e)); }

// The curvature is the same at both ends, positive for clockwise travel. A zero radius answers 0
// to avoid the division.
double PEArc::EndCurvature(EndLoc) const {
  if (radius == 0) return 0.0;
  return dir == zem_CKW ? 1.0 / radius : -1.0 / radius;
}

// A positive d shifts to the side NormalVector points to, so it widens a clockwise arc and narrows
// a counter-clockwise one. When the radius would shrink to nothing, both points collapse onto the
// centre and the answer is false.
bool PEArc::OffsetEnds(double d, GmDPoint& out0, GmDPoint& out1) const {
  double dd = dir == zem_CKW ? d : -d;
  if (radius + dd <= 0) {
    out0 = out1 = GmDPoint(centre);
    return false;
  }
  GmPoint s = GetEndLoc(Start), e = GetEndLoc(End);
  out0 = PESeg(centre.x, centre.y, s.x, s.y).ExtendedSegPt(dd);
  out1 = PESeg(centre.x, centre.y, e.x, e.y).ExtendedSegPt(dd);
  return true;
}

// Takes angles beyond 360 and does not check them against the ends. The point has integer
// coordinates, so PointInvert returns t only approximately.
GmPoint PEArc::Evaluate(double t) const {
  double a = t * GmDegToRad;
  return GmPoint(Trn(centre.x + radius * std::cos(a)), Trn(centre.y + radius * std::sin(a)));
}

// 0 means on the arc, 1 on the left of the direction of travel and -1 on the right, judged by
// whether p is inside or outside the circle.
int PEArc::PointOnSeg(const GmPoint& p, double tol) const {
  if (p.Distance(GetEndLoc(Start)) < tol || p.Distance(GetEndLoc(End)) < tol) return 0;
  double dist = GmDPoint(p).Distance(GmDPoint(centre));
  if (std::fabs(dist - radius) > tol) {
    // A distance outside the tolerance that Rnd still brings to the radius counts as on the circle
    // and goes on to the angle test.
    int32_t rd = Rnd(dist);
    if (rd < radius) return dir == zem_CCW ? 1 : -1;
    if (rd > radius) return dir == zem_CCW ? -1 : 1;
  }
  double a = PointInvert(p);
  // Here p is on the circle but past an end, where neither side applies; the 1 just says that it
  // is not on the arc.
  if (!ParPrecedes(EndParameter(Start), a) || !ParPrecedes(a, EndParameter(End))) return 1;
  return 0;
}

// Finds one x at height y, which identifies the arc's point when the arc is monotone. The exact
// heights of the ends are answered first, from the stored coordinates, and false means that the
// arc does not reach y.
bool PEArc::GetYIntercept(double y, double& x) const {
  GmPoint s = GetEndLoc(Start), e = GetEndLoc(End);
  if ((y < s.y && y < e.y) || (y > s.y && y > e.y)) return false;
  if (y == s.y) {
    x = s.x;
    return true;
  }
  if (y == e.y) {
    x = e.x;
    return true;
  }
  double dy = y - centre.y;
  double sq = double(radius) * radius - dy * dy;
  // Rounded ends can lie slightly above or below the circle, which makes sq negative; h = 0 then
  // stands for the topmost or bottommost point.
  double h = sq > 0 ? std::sqrt(sq) : 0.0;
  if (h < kEps) h = 0.0;
  // The two crossings of the circle are tried left first; the angles are
  // measured only where the signs of cross products leave a doubt.
  GmPoint s0, e0;
  GetEndsSorted(s0, e0, zem_CCW);
  const GmDPoint u = GmDPoint(s0) - GmDPoint(centre), v = GmDPoint(e0) - GmDPoint(centre);
  // At h = 0 both crossings fall together, and -1 forces the angle to be measured, which the tests
  // for 90 and 270 below rely on.
  const int left = h > 0 ? ArcSweepHolds(u, v, GmDPoint(-h, dy)) : -1;
  double a = 0.0;
  bool haveAngle = false;
  if (left < 0) {
    a = GmDPoint(-h, dy).AngleDegrees();
    haveAngle = true;
  }
  if (left > 0 || (left < 0 && ParInRange(a))) {
    x = centre.x - h;
    return true;
  }
  const int right = h > 0 ? ArcSweepHolds(u, v, GmDPoint(h, dy)) : -1;
  // The angle is still needed when the right crossing is off or in doubt, because ra is used in
  // the tests that follow.
  if (!haveAngle && right <= 0) a = GmDPoint(-h, dy).AngleDegrees();
  // The right crossing mirrors the left one across the vertical through the centre: 150 becomes
  // 30, and 210 becomes -30 and then 330.
  double ra = 180.0 - a;
  if (ra < 0) ra += 360.0;
  if (ra > 360) ra -= 360.0;
  if (right > 0 || (right < 0 && ParInRange(ra))) {
    x = centre.x + h;
    return true;
  }
  if (ra == 90.0) {
    x = (s.y > e.y) ? s.x : e.x;
    return true;
  }
  if (ra == 270.0) {
    x = (s.y < e.y) ? s.x : e.x;
    return true;
  }
  // The last resort for heights next to an end, where the rounded end and the ideal circle
  // disagree slightly.
  if (std::fabs(y - s.y) < kSnap) {
    x = s.x;
    return true;
  }
  if (std::fabs(y - e.y) < kSnap) {
    x = e.x;
    return true;
  }
  return false;
}

bool PEArc::IsFlat(double) const {
  // An almost full circle also has a short chord with its middle close to the circle, so wide
  // sweeps are ruled out before the ratio is taken.
  if (SubtendedAngleDegrees() >= 90.0) return false;
  GmPoint s = GetEndLoc(Start), e = GetEndLoc(End);
  double chord = GmDPoint(s).Distance(GmDPoint(e));
  // A closed arc has a subtended angle of 0 and passes the test above; this keeps it from counting
  // as flat and from dividing by zero.
  if (chord == 0.0) return false;
  GmPoint mid = Midpoint(s, e);
  // Compares the height of the arc over its chord with the chord. For small sweeps the ratio is
  // about chord / (8 * radius), so with radius 1000000 a chord below roughly 8000 is flat.
  return std::fabs(radius - GmDPoint(centre).Distance(GmDPoint(mid))) / chord < 0.001;
}

bool PEArc::CheckIfMonotone(double& splitAt) const {
  GmPoint s, e;
  GetEndsSorted(s, e, zem_CCW);
  if (s == e) {
    splitAt = EndParameter(Start) + 180.0;
    return false;
  }
  // An axis point passes only when it lies less than the snap distance from
  // an end in both coordinates. The arc's end tangent then leans off the
  // horizontal by that same distance, which the sweep straightens only below
  // the snap distance: at exactly that distance the arc must be split.
  auto nearEnd = [](const GmPoint& p, const GmPoint& q) {
    return std::abs(int64_t(p.x) - q.x) < kSnap && std::abs(int64_t(p.y) - q.y) < kSnap;
  };
  double a0, a1;
  SortedEndAngles(a0, a1);
  for (double t : {90.0, 180.0, 270.0, 360.0}) {
    // Axis angles below a0 are looked for one turn higher: in a sweep from 300 to 460, 90 is
    // tested as 450.
    double tt = t < a0 ? t + 360.0 : t;
    if (a0 < tt && tt < a1) {
      GmPoint p = Evaluate(t);
      if (!nearEnd(p, s) && !nearEnd(p, e)) {
        // 360 is reported as 0, the same direction. The first hit in the fixed order 90, 180, 270,
        // 360 is enough, because MakeMonotoneEdgesTo tests both parts again.
        splitAt = t == 360.0 ? 0.0 : t;
        return false;
      }
    }
  }
  return true;
}

PESeg* PEArc::ParSplit(double t, bool firstPartWanted) {
  // A part of a monotone arc is itself monotone, so a 1 may stay; other answers must be found
  // again.
  if (monotone != 1) monotone = 2;
  return PESeg::ParSplit(t, firstPartWanted);
}

PESeg* PEArc::MonotoneParSplit(double t, bool firstPartWanted) {
  // Set before the copy is made, so that both parts have the question asked again.
  monotone = 2;
  if (t < 0) t += 360.0;
  if (t > 360) t -= 360.0;
  GmPoint p = Evaluate(t);
  // For an axis angle the quarter tells which coordinate equals the centre's, and that one is set
  // exactly instead of taken from the cosine or sine. 90 gives 1 and 270 gives 3, so x is fixed; 0
  // and 180 fix y. The added 1 absorbs an angle slightly under the axis.
  int q = Trn(t + 1) / 90;
  if (q == 1 || q == 3)
    p.x = centre.x;
  else
    p.y = centre.y;
  PEArc* c = new PEArc(*this);
  if (!c) return nullptr;
  GmVertex v(p, GmVertex::VtxPlain);
  // The part asked for is returned to the caller, who owns it, and this arc keeps the other.
  if (firstPartWanted) {
    c->end[1] = v;
    end[0] = v;
  } else {
    end[1] = v;
    c->end[0] = v;
  }
  return c;
}

PESeg* PEArc::MonotoneSplit(bool firstPartWanted) {
  // The result is dropped; the call makes sure splitPar is worked out before it is used. The arc
  // must not be monotone, since CheckIfMonotone sets no split angle then.
  IsMonotone();
  return MonotoneParSplit(splitPar, firstPartWanted);
}

GmPoint PEArc::CalcIntVtx() const {
  double a0, a1;
  SortedEndAngles(a0, a1);
  // The mean is taken over the unbroken range, so 350 and 370 give 360, folded to 0, and not the
  // opposite side at 180.
  double m = (a0 + a1) / 2.0;
  if (m >= 360.0) m -= 360.0;
  double a = m * GmDegToRad;
  return GmPoint(Trn(centre.x + radius * std::cos(a)), Trn(centre.y + radius * std::sin(a)));
}

// Keeps the first part and returns the rest, which the caller owns. A monotone arc is halved;
// another is cut at the first axis point met after its start.
PESeg* PEArc::IntSplit(double& t) {
  GmPoint p;
  bool wasMonotone = IsMonotone();
  if (wasMonotone) {
    p = CalcIntVtx();
    double s, e;
    ParameterRange(s, e);
    t = (s + e) / 2.0;
  } else {
    GmPoint st = GetEndLoc(Start);
    int b = Trn((st - centre).AngleDegrees());
    int a;
    // A start on an axis has to move a full quarter: for a clockwise start at 90 the rounding
    // formula would give 90 again, the start itself. Off the axis, a start at 30 goes to 90
    // counter-clockwise and to 0 clockwise.
    if (st.x == centre.x || st.y == centre.y)
      a = dir == zem_CCW ? b + 90 : b - 90;
    else
      a = (b + 90) / 90 * 90 - (dir == zem_CKW ? 90 : 0);
    if (a < 0) a += 360;
    if (a >= 360) a -= 360;
    switch (a / 90) {
      case 0: p = centre + GmPoint(radius, 0); break;
      case 1: p = centre + GmPoint(0, radius); break;
      case 2: p = centre + GmPoint(-radius, 0); break;
      default: p = centre + GmPoint(0, -radius); break;
    }
    t = a;
  }
  PEArc* c = new PEArc(*this);
  if (!c) return nullptr;
  GmVertex v(p, GmVertex::VtxPlain);
  end[1] = v;
  c->end[0] = v;
  c->monotone = 2;
  // Cut at the next axis point, the first part has none inside it and is known to be monotone
  // without a test.
  if (!wasMonotone)
    monotone = 1;
  else
    monotone = 2;
  return c;
}

// Double dispatch: other supplies its own type through the virtual call, and passing this picks
// the overload for an arc.
bool PEArc::IsIdentical(const PESeg* other) const { return other && other->DoIsIdentical(this); }
bool PEArc::DoIsIdentical(const PEBezier* o) const { return o->DoIsIdentical(static_cast<const PEArc*>(this)); }
bool PEArc::DoIsIdentical(const PEEllarc* o) const { return o->DoIsIdentical(static_cast<const PEArc*>(this)); }

// Rounding can leave equal arcs with radii one unit apart, so 1000 matches 1001 but not 1002. The
// same curve travelled the other way is not identical.
bool PEArc::DoIsIdentical(const PEArc* o) const {
  return end[0] == o->end[0] && end[1] == o->end[1] && centre == o->centre && dir == o->dir &&
         std::abs(int64_t(radius) - o->radius) < 2;
}

// A straight segment can match only a flat arc with the same ends in the same order.
bool PEArc::DoIsIdentical(const PESeg* o) const {
  if (!IsFlat(0.0)) return false;
  return end[0] == o->GetEndVtx(Start) && end[1] == o->GetEndVtx(End);
}

GmBbox PEArc::BoundsIfTapered(long w0, long w1) const {
  GmBbox b = Bounds();
  b.Adjust(PESeg::BoundsIfTapered(w0, w1));
  return b;
}

// The count returned includes the connectors. They run from the start to the offset start and from
// the offset end back to the end, so together with the offset arc they form a chain. If the arc
// collapses, none is added and the connectors meet at the centre.
int PEArc::OffsetEdges(double d, CornerStyle_T, PEList& out, PEList* connectors) const {
  GmDPoint o0, o1;
  bool ok = OffsetEnds(d, o0, o1);
  GmPoint q0 = RndPt(o0), q1 = RndPt(o1);
  int n = 0;
  if (ok) {
    if (PEArc* a = new PEArc(*this)) {
      a->end[0] = GmVertex(q0, GmVertex::VtxPlain);
      a->end[1] = GmVertex(q1, GmVertex::VtxPlain);
      a->radius = Trn(GmDPoint(centre).Distance(o0));
      a->monotone = 2;
      out.Add(a);
      ++n;
    }
  }
  if (connectors) {
    GmPoint s = GetEndLoc(Start), e = GetEndLoc(End);
    if (PESeg* c0 = new PESeg(s.x, s.y, q0.x, q0.y)) {
      connectors->Add(c0);
      ++n;
    }
    if (PESeg* c1 = new PESeg(q1.x, q1.y, e.x, e.y)) {
      connectors->Add(c1);
      ++n;
    }
  }
  return n;
}

double PEArc::DistToSeg(const PESeg* other, GmPoint& mine, GmPoint& theirs) const {
  double d = DoDistToSeg(other, mine, theirs);
  PECircle full(centre, radius, dir);
  GmDPoint s0(other->GetEndLoc(Start)), s1(other->GetEndLoc(End));
  GmDPoint xs[2];
  // If the line crosses the full circle, their gap offers no closer pair and the first result
  // stands. Otherwise the gap counts when it is smaller and its points lie on the sweep and within
  // the segment.
  if (full.IntersectSegLine(s0, s1, xs) != 0) return d;
  GmPoint onC, onL;
  double e = full.DistToSegLine(s0, s1, onC, onL);
  double u = other->PointInvert(onL);
  if (e < d && ParInRange(PointInvert(onC)) && u >= 0.0 && u <= 1.0) {
    d = e;
    mine = onC;
    theirs = onL;
  }
  return d;
}

double PEArc::DistToArc(const PEArc* other, GmPoint& mine, GmPoint& theirs) const {
  double d = DoDistToSeg(other, mine, theirs);
  PECircle c1(centre, radius, dir), c2(other->centre, other->radius, other->dir);
  GmPoint p1, p2;
  double c = std::fabs(c1.DistToCircle(c2, p1, p2));
  // The closest points of the full circles count only when both lie on their arcs; otherwise the
  // first result stays.
  if (c > 0 && c < d && ParInRange(PointInvert(p1)) && other->ParInRange(other->PointInvert(p2))) {
    d = c;
    mine = p1;
    theirs = p2;
  }
  return d;
}

int PEArc::IntersectSeg(const PESeg& seg, GmPoint pts[], double par[], double segPar[]) const {
  if (!ApproxBounds().Overlaps(seg.ApproxBounds())) return 0;
  PECircle full(centre, radius, dir);
  int n = full.IntersectSeg(seg, pts, par, segPar);
  // Going backwards lets an entry be removed by moving the later ones down without skipping any.
  // The three arrays move together so that an index keeps meaning one hit.
  for (int i = n - 1; i >= 0; --i) {
    if (ParInRange(par[i])) continue;
    for (int j = i; j + 1 < n; ++j) {
      pts[j] = pts[j + 1];
      par[j] = par[j + 1];
      segPar[j] = segPar[j + 1];
    }
    --n;
  }
  return n;
}

int PEArc::IntersectArc(const PEArc& arc, GmPoint pts[], double par[], double otherPar[], bool& coincident) const {
  coincident = false;
  if (!ApproxBounds().Overlaps(arc.ApproxBounds())) return 0;
  PECircle c1(centre, radius, dir), c2(arc.centre, arc.radius, arc.dir);
  int n = c1.IntersectCircle(c2, pts, par, otherPar, coincident);
  if (coincident) return SortCoincidentArcs(arc, pts, par, otherPar);
  auto prune = [&](const PEArc& a, const double* angles) {
    for (int i = n - 1; i >= 0; --i) {
      // Hits close to an end are kept even if their angle falls just outside the sweep, since
      // rounded coordinates could otherwise lose a shared end.
      if (a.ParInRange(angles[i]) || pts[i].SameAs(a.GetEndLoc(Start), kSnap) ||
          pts[i].SameAs(a.GetEndLoc(End), kSnap))
        continue;
      for (int j = i; j + 1 < n; ++j) {
        pts[j] = pts[j + 1];
        par[j] = par[j + 1];
        otherPar[j] = otherPar[j + 1];
      }
      --n;
    }
  };
  // Both passes work on the same arrays and shrink the same n, so what is left lies on both arcs.
  prune(*this, par);
  prune(arc, otherPar);
  CheckMatchingEnds(arc, pts, n, par, otherPar, 4);
  return n;
}

// The arcs share one circle, so an angle means the same on both and par equals otherPar. The
// result is the ends of one arc that lie on the other, at most two: sweeps 0 to 90 and 45 to 135
// give 90 and 45. Two closed arcs have no such ends and give 0.
int PEArc::SortCoincidentArcs(const PEArc& arc, GmPoint pts[], double par[], double otherPar[]) const {
  bool c1 = IsClosed(), c2 = arc.IsClosed();
  if (c1 && c2) return 0;
  if (c1 || c2) {
    const PEArc& open = c1 ? arc : *this;
    for (int i = 0; i < 2; ++i) {
      pts[i] = open.GetEndLoc(EndLoc(i));
      par[i] = otherPar[i] = open.EndParameter(EndLoc(i));
    }
    return 2;
  }
  int n = 0;
  auto add = [&](const GmPoint& p, double t) {
    for (int i = 0; i < n; ++i)
      if (std::fabs(par[i] - t) < kEps) return;
    pts[n] = p;
    par[n] = otherPar[n] = t;
    ++n;
  };
  for (int i = 0; i < 2; ++i) {
    GmPoint p = GetEndLoc(EndLoc(i));
    if (arc.ParInRange(arc.PointInvert(p))) add(p, EndParameter(EndLoc(i)));
  }
  GmPoint os = arc.GetEndLoc(Start), oe = arc.GetEndLoc(End);
  if (n < 2 && ParInRange(PointInvert(os)) && !(n > 0 && pts[0] == os)) add(os, arc.EndParameter(Start));
  if (n < 2 && ParInRange(PointInvert(oe))) add(oe, arc.EndParameter(End));
  return n;
}

// ---- snap points ------------------------------------------------------------

bool PEArc::GetSegMidPoint(const GmPoint&, const GmPoint&, GmPoint& out, GmPoint* second) const {
  double s, e;
  ParameterRange(s, e);
  // ParameterRange has no jump at 360, so the mean falls on the arc; Evaluate accepts a mean
  // beyond 360.
  out = Evaluate((s + e) / 2.0);
  if (second) *second = TangentSecond(out, centre);
  return true;
}

// Keeps the candidates that lie on the arc and lets pick decide between two. When neither does,
// the answer is false and out is not written.
bool PEArc::PickOnArc(const GmPoint cand[2], const GmPoint& pick, GmPoint& out, GmPoint* second) const {
  bool on0 = PointOnSeg(cand[0], 10.0) == 0, on1 = PointOnSeg(cand[1], 10.0) == 0;
  if (!on0 && !on1) return false;
  if (on0 && on1)
    out = cand[0].Distance(pick) < cand[1].Distance(pick) ? cand[0] : cand[1];
  else
    out = on0 ? cand[0] : cand[1];
  if (second) *second = TangentSecond(out, centre);
  return true;
}

bool PEArc::GetTangentPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const {
  // A point already on the arc is its own tangent point, so no candidates are computed.
  if (PointOnSeg(from, 10.0) == 0) {
    out = from;
    return true;
  }
  GmDPoint v = GmDPoint(from) - GmDPoint(centre);
  if (v.Norm() == 0.0) return false;
  GmPoint cand[2];
  TangentCandidates(centre, radius, v, cand);
  return PickOnArc(cand, pick, out, second);
}

bool PEArc::GetPerpendicularPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const {
  // From the centre every radius meets the circle at a right angle, so pick chooses the place; if
  // pick is the centre too, the start is taken.
  if (from == centre) {
    if (pick != centre) return GetNearestPoint(pick, pick, out, second);
    out = GetEndLoc(Start);
    return true;
  }
  GmPoint cand[2];
  RadialCandidates(centre, radius, GmDPoint(from) - GmDPoint(centre), cand);
  return PickOnArc(cand, pick, out, second);
}

bool PEArc::GetNearestPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const {
  GmPoint s = GetEndLoc(Start), e = GetEndLoc(End);
  GmPoint perp;
  GmPoint perpSecond;
  bool hasPerp = from != centre && GetPerpendicularPoint(from, pick, perp, &perpSecond);
  double dp = hasPerp ? from.Distance(perp) : 0.0;
  // The perpendicular point may be the far crossing of the circle when the near one is off the
  // arc. An end is closer then, and this comparison rejects the crossing.
  if (hasPerp && dp < from.Distance(s) && dp < from.Distance(e)) {
    out = perp;
    if (second) *second = perpSecond;
    return true;
  }
  if (from == centre) {
    // Every point of the circle is equally far from the centre.
    if (!IsClosed()) {
      if (pick == from) return GetSegMidPoint(from, pick, out, second);
      return GetNearestPoint(pick, pick, out, second);
    }
    out = GetEndLoc(Start);
    if (second) *second = TangentSecond(out, centre);
    return true;
  }
  out = from.Distance(s) < from.Distance(e) ? s : e;
  if (second) *second = TangentSecond(out, centre);
  return true;
}

bool PEArc::GetCenterPoint(const GmPoint& from, const GmPoint&, GmPoint& out, GmPoint* second) const {
  out = centre;
  GmPoint v = from - centre;
  // Turns the vector from the centre to from by a quarter turn clockwise: (10,0) becomes (0,-10).
  // The line from out to second is thus at right angles to it.
  if (second) *second = centre + GmPoint(v.y, -v.x);
  return true;
}
