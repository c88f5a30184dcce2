// PEEllarc: the elliptical arc piece. Parameters are the carrying ellipse's
// parameter angles in degrees; most geometry goes through that ellipse. The
// arc adds its ranges, monotone splitting at the tangent contacts,
// sectorizing by polar angle, offsets as fitted Bezier pieces, crossings and
// distances.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <istream>
#include <ostream>

#include "pe_curve_util.h"
#include "pe_curves.h"
#include "pe_line.h"
#include "pe_util.h"

using namespace pe;

namespace {

// Represents a piece of an ellipse running clockwise or counter-clockwise between two end
// vertices, and answers geometric questions about it. Each query builds the full carrying ellipse,
// lets it do the mathematics, and then keeps what falls between the ends. Two kinds of angle are
// in use, the ellipse's parameter and the polar angle seen from the centre, and a value of one
// kind must not be passed where the other is expected. The range methods put the ends in
// counter-clockwise order first, so most later steps need not care about direction. Splitting,
// offsetting and sectorizing work on copies and hand new pieces to the caller.
bool PeEllarcNegligible(double x) { return -kEps < x && x < kEps; }
// Zero when the vectors are parallel, positive when b lies counter-clockwise of a.
double PeEllarcCross(const GmDPoint& a, const GmDPoint& b) { return a.x * b.y - a.y * b.x; }

// Offsets halve an arc of more than a quarter turn at most this many times.
constexpr int kPeEllarcMaxOffsetDepth = 8;
// In degrees, measured at the centre: an arc that spans more than this is split before a single
// Bezier piece is fitted to its offset.
constexpr double kOffsetSplitSweep = 90.0;
// Split angles of offsets keep this far (degrees) from the ends.
constexpr double kSplitMargin = 15.0;
// Monotone splitting never goes deeper than this.
constexpr int kPeEllarcMaxSplitDepth = 16;
// Room for the crossings of two carrying ellipses.
constexpr int kWork = PEEllipse::kMaxFeet;

// Only adds turns, so a value already above the floor stays as it is, even by more than a turn: 20
// with floor 350 gives 380, while 800 with floor 350 stays 800.
double WrapUp(double t, double floor) {
  while (t < floor) t += 360.0;
  return t;
}

// Removes entry i of the three parallel arrays.
void Drop(int i, int& n, GmPoint* pts, double* a, double* b) {
  // Later entries move down one place, so a caller that drops while looping has to run from the
  // last index to the first, or it would skip the entry that moved into place i.
  for (int j = i; j + 1 < n; ++j) {
    pts[j] = pts[j + 1];
    a[j] = a[j + 1];
    b[j] = b[j + 1];
  }
  --n;
}

}  // namespace

// The ends are taken as given and not moved onto the ellipse, and the radii are not checked here;
// Valid and Cleanup deal with radii that are not positive.
PEEllarc::PEEllarc(const GmPoint& c, long majorR, long minorR, const GmPoint& s, const GmPoint& e, double angle,
                   zem_CLOCKDIR d)
    : PESeg(GmVertex(s, GmVertex::VtxPlain), GmVertex(e, GmVertex::VtxPlain)),
      centre(c),
      major(static_cast<int32_t>(majorR)),
      minor(static_cast<int32_t>(minorR)),
      majorAngle(angle),
      dir(d) {}

// Takes the packed form that GetDefVtxs writes: both radii in one point, then the angle in
// millionths of a degree with the direction beside it. An x of 30000000 is 30 degrees. A direction
// value other than zem_CKW is read as counter-clockwise.
PEEllarc::PEEllarc(const GmPoint& s, const GmPoint& c, const GmPoint& radii, const GmPoint& angleDir,
                   const GmPoint& e)
    : PEEllarc(c, radii.x, radii.y, s, e, angleDir.x * 1e-6, angleDir.y == zem_CKW ? zem_CKW : zem_CCW) {}

// The order start, centre, radii, angle with direction, end matches the packed constructor's
// parameters. Angle and direction share one integer point, hence the factor of a million, which
// keeps six decimals of a degree.
int PEEllarc::GetDefVtxs(GmVertex out[5]) const {
  out[0] = end[0];
  out[1] = GmVertex(centre, GmVertex::VtxEllArc);
  out[2] = GmVertex(GmPoint(major, minor), GmVertex::VtxEllArc);
  out[3] = GmVertex(GmPoint(Trn(majorAngle * 1000000.0), dir), GmVertex::VtxEllArc);
  out[4] = end[1];
  return 5;
}

// Built anew on each call from the current fields, so it can't go stale after a transform. It is
// given the same direction for every arc; the arc's own dir is applied by the methods that order
// or filter parameters.
PEEllipse PEEllarc::AssocEllipse() const { return PEEllipse(centre, major, minor, majorAngle, zem_CKW); }

// ---- ends, parameters and ranges ---------------------------------------------------

void PEEllarc::GetEndsCCW(GmPoint& p1, GmPoint& p2, double& a1, double& a2) const {
  // A clockwise arc is walked from its end to its start, so that p1 to p2 is counter-clockwise in
  // both cases.
  EndLoc first = dir == zem_CKW ? End : Start;
  p1 = GetEndLoc(first);
  p2 = GetEndLoc(first == Start ? End : Start);
  PEEllipse el = AssocEllipse();
  a1 = el.PointInvert(p1);
  a2 = el.PointInvert(p2);
  if (a1 < 0) a1 += 360.0;
  // Lifts a2 past a1 when the arc crosses the zero angle: ends at 350 and 20 degrees come out as
  // 350 and 380, so a2 - a1 is the sweep of 30.
  a2 = WrapUp(a2, a1);
  // A closed arc runs once round the ellipse.
  if (p1 == p2) a2 = a1 + 360.0;
}

// Same ordering as GetEndsCCW, but with polar angles from the centre. The two differ wherever the
// ellipse is not round: with radii 200 and 100 and no tilt, parameter 45 is the point (141, 71),
// whose polar angle is about 27 degrees.
void PEEllarc::GetEndsCCWRadial(GmPoint& p1, GmPoint& p2, double& a1, double& a2) const {
  EndLoc first = dir == zem_CKW ? End : Start;
  p1 = GetEndLoc(first);
  p2 = GetEndLoc(first == Start ? End : Start);
  a1 = centre.SegmentAngleDegrees(p1);
  a2 = centre.SegmentAngleDegrees(p2);
  if (a1 < 0) a1 += 360.0;
  a2 = WrapUp(a2, a1);
  if (p1 == p2) a2 = a1 + 360.0;
}

// The value is as the ellipse gives it, not lifted into a continuous range; ParameterRange does
// that for the pair.
double PEEllarc::EndParameter(EndLoc e) const { return AssocEllipse().PointInvert(GetEndLoc(e)); }

// r0 belongs to the start and r1 to the end, so r0 is the larger one on a clockwise arc: start 20
// and end 350 give r0 = 380 and r1 = 350. On a closed arc the two are equal, unlike the full turn
// that GetEndsCCW reports.
void PEEllarc::ParameterRange(double& r0, double& r1) const {
  r0 = EndParameter(Start);
  r1 = EndParameter(End);
  if (dir == zem_CCW) {
    r0 = WrapUp(r0, 0.0);
    r1 = WrapUp(r1, r0);
  } else {
    r1 = WrapUp(r1, 0.0);
    r0 = WrapUp(r0, r1);
  }
}

bool PEEllarc::ParInRange(double t) const {
  // An infinite or undefined parameter has no place on the arc, and the folding below could not
  // bring it into a turn.
  if (!std::isfinite(t)) return false;
  GmPoint p1, p2;
  double a1, a2;
  GetEndsCCW(p1, p2, a1, a2);
  // Whole turns either way bring t to the turn that starts at a1.
  t = a1 + std::fmod(std::fmod(t - a1, 360.0) + 360.0, 360.0);
  // Both ends count as on the arc. With a1 = 350 and a2 = 380, t = 10 has been folded to 370 and
  // is accepted, while t = 30 has become 390 and is refused.
  return t <= a2;
}

// Compares the shorter way round, so whole turns don't matter: 370 equals 10, and 1 and 359 are 2
// degrees apart, not 358.
bool PEEllarc::ParsEqual(double a, double b) const {
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  double d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360.0 - d) < kEps;
}

// Order along the direction of travel. Both values are folded into the turn that starts at the
// arc's lower parameter, since raw values would compare wrongly across zero. On a clockwise arc
// from 380 to 350, 10 folds to 370 and so precedes 355. Equal values do not precede each other.
bool PEEllarc::ParPrecedes(double a, double b) const {
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  double r0, r1;
  ParameterRange(r0, r1);
  double lo = std::min(r0, r1);
  auto fold = [lo](double v) { return lo + std::fmod(std::fmod(v - lo, 360.0) + 360.0, 360.0); };
  a = fold(a);
  b = fold(b);
  return dir == zem_CCW ? a < b : b < a;
}

double PEEllarc::SubtendedAngleDegrees() const {
  GmPoint p1, p2;
  double a1, a2;
  GetEndsCCWRadial(p1, p2, a1, a2);
  // Coinciding ends lie on one ray and show no angle between them, so the closed arc has to be
  // answered before the angle is measured.
  if (p1 == p2) return 360.0;
  return centre.InternalAngleDegrees(p1, p2);
}

// ---- evaluation, tangents, curvature ----------------------------------------------------

GmPoint PEEllarc::Evaluate(double t) const { return AssocEllipse().Evaluate(t); }

// Gives the parameter on the whole ellipse; whether it lies on the arc is for ParInRange to say.
double PEEllarc::PointInvert(const GmPoint& p) const { return AssocEllipse().PointInvert(p); }

double PEEllarc::PointProject(const GmPoint& p) const {
  PEEllipse el = AssocEllipse();
  GmPoint f[2];
  int n = el.PointProjection(p, f[0], f[1]);
  // The first foot within the arc settles it, and the wider search below is skipped.
  for (int i = 0; i < n; ++i) {
    double t = el.PointInvert(f[i]);
    if (ParInRange(t)) return t;
  }
  // The nearest foot lies outside the arc: the nearest of the other feet on
  // the arc and the two ends answers.
  GmPoint s = GetEndLoc(Start), e = GetEndLoc(End);
  double ds = GmDPoint(p).Distance(GmDPoint(s)), de = GmDPoint(p).Distance(GmDPoint(e));
  // Starting from the nearer end guarantees an answer even when no foot lies on the arc. Ends at
  // equal distance give the start.
  double best = std::min(ds, de), bestT = EndParameter(de < ds ? End : Start);
  GmPoint feet[PEEllipse::kMaxFeet];
  int m = el.AllPointProjections(p, feet);
  for (int i = 0; i < m; ++i) {
    double t = el.PointInvert(feet[i]);
    double d = GmDPoint(p).Distance(GmDPoint(feet[i]));
    // The distance is compared first, so the range test, which inverts both ends again, runs only
    // for a foot that would win.
    if (d < best && ParInRange(t)) {
      best = d;
      bestT = t;
    }
  }
  return bestT;
}

double PEEllarc::DistToPoint(const GmPoint& p, bool wantNearest, GmPoint* nearest) const {
  return PESeg::DistToPoint(p, wantNearest, nearest);
}

// Works in the ellipse's own frame, where the point at parameter u is (a cos u, b sin u) and its
// derivative (-a sin u, b cos u) equals (-a y / b, b x / a). With radii 200 and 100 a
// counter-clockwise arc has the tangent (0, 100) at (200, 0). The length varies along the curve,
// so callers that need a unit vector normalize it. Both radii must be non-zero.
GmDPoint PEEllarc::TangentVector(const GmPoint& p) const {
  GmDPoint v = GmDPoint(p) - GmDPoint(centre);
  if (!PeEllarcNegligible(majorAngle)) v.Rotate(-majorAngle);
  double a = major, b = minor;
  GmDPoint t = dir == zem_CCW ? GmDPoint(-a * v.y / b, b * v.x / a) : GmDPoint(a * v.y / b, -b * v.x / a);
  if (!PeEllarcNegligible(majorAngle)) t.Rotate(majorAngle);
  return t;
}

// The tangent turned a quarter turn to the left, with the same length. It points into the ellipse
// on a counter-clockwise arc and out of it on a clockwise one, which gives offsets their sign.
GmDPoint PEEllarc::NormalVector(const GmPoint& p) const {
  GmDPoint t = TangentVector(p);
  return GmDPoint(-t.y, t.x);
}

GmDPoint PEEllarc::EndTangent(EndLoc e) const { return TangentVector(GetEndLoc(e)); }
GmDPoint PEEllarc::GetTangent(double t) const { return TangentVector(Evaluate(t)); }
GmDPoint PEEllarc::EndNormal(EndLoc e) const { return NormalVector(GetEndLoc(e)); }

// The distance from the centre to the end serves as the radius. Clockwise is positive, and an end
// on the centre gives 0 instead of a division by zero.
double PEEllarc::EndCurvature(EndLoc e) const {
  double d = GmDPoint(centre).Distance(GmDPoint(GetEndLoc(e)));
  if (d == 0.0) return 0.0;
  return dir == zem_CKW ? 1.0 / d : -1.0 / d;
}

// ---- monotonicity and bounds --------------------------------------------------------------

bool PEEllarc::CheckIfMonotone(double& splitAt) const {
  // Looks for a point strictly between the ends where the tangent is horizontal or vertical. When
  // there is one, splitAt receives its parameter; on a true result splitAt is left untouched.
  GmPoint p1, p2;
  double a1, a2;
  GetEndsCCW(p1, p2, a1, a2);
  PEEllipse el = AssocEllipse();
  if (p1 == p2) {
    // The point opposite the shared end, found by reflecting it through the centre, cuts a closed
    // arc into two open ones.
    splitAt = el.PointInvert(centre + (centre - p1));
    return false;
  }
  GmPoint c[4];
  el.BoundingContacts(c);
  // The first contact inside the arc is enough, because each part is tested again after the split.
  for (const GmPoint& q : c) {
    double t = el.PointInvert(q);
    if (t < a1) t += 360.0;
    if (a1 < t && t < a2) {
      // A contact within the end snap of an end is that end.
      GmPoint p = Evaluate(t);
      if (!p.SameAs(p1, kSnap) && !p.SameAs(p2, kSnap)) {
        splitAt = t;
        return false;
      }
    }
  }
  return true;
}

GmBbox PEEllarc::ApproxBounds() const {
  if (IsClosed()) return AssocEllipse().ApproxBounds();
  if (IsMonotone()) return GmBbox(GetEndLoc(Start), GetEndLoc(End));
  long r = std::max(major, minor);
  // Pushes a point along its ray from the centre out to distance r. A point on the centre has no
  // direction, so the one to the right is taken.
  auto toward = [&](const GmPoint& p) {
    GmDPoint v = GmDPoint(p) - GmDPoint(centre);
    double len = v.Norm();
    if (len == 0.0) return centre + GmPoint(static_cast<int32_t>(r), 0);
    return RndPt(GmDPoint(centre.x + v.x * r / len, centre.y + v.y * r / len));
  };
  return PEArc(centre, r, toward(GetEndLoc(Start)), toward(GetEndLoc(End)), dir).ApproxBounds();
}

GmBbox PEEllarc::Bounds() const {
  GmPoint l, t, r, b;
  return Extremes(l, t, r, b);
}

GmBbox PEEllarc::Extremes(GmPoint& left, GmPoint& top, GmPoint& right, GmPoint& bottom) const {
  if (IsClosed()) return AssocEllipse().Extremes(left, top, right, bottom);
  // The base class starts the box and the extreme points from the two ends, which is already the
  // answer for a monotone arc.
  GmBbox box = PESeg::Extremes(left, top, right, bottom);
  if (IsMonotone()) return box;
  GmPoint p1, p2;
  double a1, a2;
  GetEndsCCW(p1, p2, a1, a2);
  PEEllipse el = AssocEllipse();
  GmPoint c[4];
  el.BoundingContacts(c);
  bool in[4];
  for (int i = 0; i < 4; ++i) {
    double t = el.PointInvert(c[i]);
    if (t < a1) t += 360.0;
    // Strict comparison, as the ends are in the box already.
    in[i] = a1 < t && t < a2;
    if (in[i]) box.Adjust(c[i]);
  }
  // Needs a second pass because the box edges are final only after every contact has been added. A
  // contact level with an end replaces it as the extreme point.
  for (int i = 0; i < 4; ++i) {
    if (!in[i]) continue;
    if (c[i].x == box.Left()) left = c[i];
    if (c[i].y == box.Bottom()) bottom = c[i];
    if (c[i].x == box.Right()) right = c[i];
    if (c[i].y == box.Top()) top = c[i];
  }
  return box;
}

GmBbox PEEllarc::BoundsIfTapered(long w0, long w1) const {
  GmBbox b = Bounds();
  b.Adjust(PESeg::BoundsIfTapered(w0, w1));
  return b;
}

// ---- transforms ----------------------------------------------------------------------------

// The whole arc follows the matrix, as the circular arc does: the centre
// and the ends move, turn, mirror and scale together, and the angle and the
// direction follow.
void PEEllarc::UniformTransform(const GmMatrix& m) { PEGeom::UniformTransform(m); }

void PEEllarc::Move(const GmPoint& offset) {
  centre.Move(offset);
  PESeg::Move(offset);
}

// Centre and ends turn by the same call, and the tilt of the major axis follows. The points with
// horizontal or vertical tangents are elsewhere afterwards, so what was known about monotonicity
// is dropped.
void PEEllarc::Rotate(double deg) {
  centre.Rotate(deg);
  PESeg::Rotate(deg);
  majorAngle += deg;
  // Takes off one turn at most, so 370 becomes 10; negative angles are left as they are.
  if (majorAngle > 360.0) majorAngle -= 360.0;
  monotone = 2;
}

void PEEllarc::Mirror(const GmPoint& p, zem_AXIS axis) {
  centre.Mirror(p, axis);
  PESeg::Mirror(p, axis);
  // A tilt of 30 degrees becomes 150 for zem_YAXIS and 330 otherwise. Mirroring reverses the sense
  // of rotation, so dir has to flip too, or the arc would cover the other part of the ellipse.
  majorAngle = axis == zem_YAXIS ? 180.0 - majorAngle : 360.0 - majorAngle;
  dir = dir == zem_CCW ? zem_CKW : zem_CCW;
}

void PEEllarc::Scale(double factor) {
  // Radii rebuilt from rounded axis ends would drift by a unit for nothing.
  if (factor == 1.0) return;
  PESeg::Scale(factor);
  PEEllipse el = AssocEllipse();
  el.Scale(factor);
  centre = el.GetCenter();
  major = static_cast<int32_t>(el.GetMajorRadius());
  minor = static_cast<int32_t>(el.GetMinorRadius());
  majorAngle = el.GetMajorAngle();
}

// Leaves this arc alone and returns a new piece that the caller owns, or null when the ellipse
// can't be scaled.
PEGeom* PEEllarc::Scale(double sx, double sy) const {
  PEGeom* g = AssocEllipse().Scale(sx, sy);
  if (!g) return nullptr;
  GmPoint s = GetEndLoc(Start), e = GetEndLoc(End);
  s.Scale(sx, sy);
  e.Scale(sx, sy);
  PEGeom* r;
  // Unequal factors can make the ellipse round, and the ellipse then comes back as a circle; the
  // result is a circular arc in that case, so callers must not assume the type.
  if (g->GetGeomType() == PE_CIRCLE) {
    auto* c = static_cast<PECircle*>(g);
    r = new PEArc(c->GetCenter(), c->GetRadius(), s, e, dir);
  } else {
    auto* el = static_cast<PEEllipse*>(g);
    r = new PEEllarc(el->GetCenter(), el->GetMajorRadius(), el->GetMinorRadius(), s, e, el->GetMajorAngle(), dir);
  }
  delete g;
  return r;
}

PEGeom* PEEllarc::Transform(const GmMatrix& m) const { return TransformByParts(*this, m); }

// Exchanging the ends alone would select the complementary part of the ellipse; flipping dir with
// them keeps the same curve.
void PEEllarc::Reverse() {
  PESeg::Reverse();
  dir = dir == zem_CCW ? zem_CKW : zem_CCW;
}

bool PEEllarc::Valid() const { return major > 0 && minor > 0; }

// The tangent and polar formulas divide by the radii or by terms made of them, so zero must not
// remain.
void PEEllarc::Cleanup() {
  if (major <= 0) major = 100;
  if (minor <= 0) minor = 100;
}

// ---- splitting ---------------------------------------------------------------------------------

bool PEEllarc::IsFlat(double tol) const {
  // A copy is turned until its chord is horizontal; the height of its box is then how far the
  // curve strays from the chord.
  PEEllarc c(*this);
  c.Rotate(-AngleDegrees());
  GmBbox b = c.Bounds();
  // Widened to 64 bits first, since the difference of two 32-bit coordinates can overflow.
  return double(int64_t(b.Top()) - b.Bottom()) < tol;
}

// This arc keeps one part and the caller owns the returned other one. With firstPartWanted the
// returned piece runs from the start to t and this arc keeps the rest; without it the roles are
// exchanged.
PESeg* PEEllarc::ParSplit(double t, bool firstPartWanted) {
  GmVertex m(Evaluate(t), GmVertex::VtxPlain);
  // A part of a monotone arc is monotone, so that answer is kept; any other has to be found again.
  // Done before the copy, so both parts get it.
  if (monotone != 1) monotone = 2;
  PEEllarc* c = new PEEllarc(*this);
  if (!c) return nullptr;
  if (firstPartWanted) {
    c->end[1] = m;
    end[0] = m;
  } else {
    end[1] = m;
    c->end[0] = m;
  }
  return c;
}

GmPoint PEEllarc::CalcIntLoc() const {
  // The middle is taken by polar angle, not by parameter or length. A closed arc gives the point
  // opposite its end.
  GmPoint p1, p2;
  double a1, a2;
  GetEndsCCWRadial(p1, p2, a1, a2);
  double m = (a1 + a2) / 2.0;
  // Ends at 350 and 390 average to 370, which becomes 10.
  if (m > 360.0) m -= 360.0;
  double r = m * GmDegToRad;
  // The probe only marks a direction. Placing it a major radius away keeps the effect of integer
  // coordinates on that direction small; the ellipse then supplies the point on the curve.
  GmPoint probe = centre + GmPoint(Trn(major * std::cos(r)), Trn(major * std::sin(r)));
  return AssocEllipse().RadialIntersection(probe);
}

PESeg* PEEllarc::IntSplit(double& t) {
  // A monotone arc has no contact to split at, so its polar middle is used. In both branches this
  // arc keeps the first part, the caller owns the second, and t receives the split parameter.
  if (IsMonotone()) {
    GmPoint m = CalcIntLoc();
    PEEllarc* c = new PEEllarc(*this);
    if (!c) return nullptr;
    end[1] = GmVertex(m, GmVertex::VtxPlain);
    c->end[0] = GmVertex(m, GmVertex::VtxPlain);
    t = PointInvert(m);
    return c;
  }
  // Read only after IsMonotone has answered no.
  t = splitPar;
  return ParSplit(t, false);
}

bool PEEllarc::Join(const PESeg* other) { return PESeg::Join(other); }

int PEEllarc::MakeEdges(PEList& out) const {
  PEEllarc* c = new PEEllarc(*this);
  if (!c) return 0;
  out.Add(c);
  // An open arc is one edge. A closed one is cut in two, so that no edge begins and ends at the
  // same point.
  if (GetEndLoc(Start) != GetEndLoc(End)) return 1;
  double t;
  PESeg* second = c->IntSplit(t);
  if (!second) return 1;
  out.Add(second);
  return 2;
}

namespace {

// Counter-clockwise parameter sweep of an arc, 360 for a closed one.
double Sweep(const PEEllarc& arc) {
  GmPoint p1, p2;
  double a1, a2;
  arc.GetEndsCCW(p1, p2, a1, a2);
  return a2 - a1;
}

// Splits at one contact at a time and recurses, adding the parts in order from start to end. An
// untilted counter-clockwise arc from 10 to 190 degrees ends up as 10 to 90, 90 to 180 and 180 to
// 190. The depth limit ends the recursion even if a part never tests as monotone; it is then added
// as it is.
int MonotoneEdges(const PEEllarc& arc, PEList& out, int depth) {
  PEEllarc* c = new PEEllarc(arc);
  if (!c) return 0;
  if (c->IsMonotone() || depth >= kPeEllarcMaxSplitDepth) {
    out.Add(c);
    return 1;
  }
  const double sweep = Sweep(*c);
  // From here c holds only the first part, so the sweep of the whole had to be taken before.
  PESeg* second = c->MonotoneSplit(false);
  // The split point is rounded to the grid. Where that moves it off the arc
  // (ends that do not lie on the ellipse, a thin ellipse near its tips), a
  // part can come out running most of the way round: the arc is then kept
  // whole, so that the parts never cover more than the arc.
  if (second && (!(Sweep(*c) < sweep) || !(Sweep(*static_cast<PEEllarc*>(second)) < sweep))) {
    delete second;
    delete c;
    PEEllarc* whole = new PEEllarc(arc);
    if (!whole) return 0;
    out.Add(whole);
    return 1;
  }
  int n = MonotoneEdges(*c, out, depth + 1);
  if (second) n += MonotoneEdges(*static_cast<PEEllarc*>(second), out, depth + 1);
  // The recursive calls add copies of their own, so both working pieces are freed here.
  delete c;
  delete second;
  return n;
}

}  // namespace

int PEEllarc::MakeMonotoneEdges(PEList& out) const { return MonotoneEdges(*this, out, 0); }

// Length of the arc, integrated over the parameter range of its ends
// (two-point Gauss-Legendre on 32 pieces: close enough to bound the number
// of chords).
double PEEllarc::ArcLength() const {
  GmPoint p1, p2;
  double a1, a2;
  GetEndsCCW(p1, p2, a1, a2);
  constexpr int kPieces = 32;
  // Parameters include the tilt of the major axis; it is taken off because the integrand is
  // written in the ellipse's own frame.
  const double u0 = (a1 - majorAngle) * GmDegToRad, h = (a2 - a1) * GmDegToRad / kPieces;
  const double g = 0.5 / std::sqrt(3.0), a = major, b = minor;
  double sum = 0.0;
  for (int i = 0; i < kPieces; ++i)
    for (double off : {0.5 - g, 0.5 + g}) {
      double u = u0 + (i + off) * h;
      // The speed of the curve at u. For radii of 100 each sample is 100, so a quarter turn gives
      // 64 * 100 * (pi / 2 / 32) / 2, about 157.08, as it should.
      sum += std::hypot(a * std::sin(u), b * std::cos(u));
    }
  return sum * h / 2.0;
}

// The caller owns the returned polyline. Vertices are laid out counter-clockwise and turned round
// at the end for a clockwise arc.
PEGeom* PEEllarc::Sectorize(double tol) const {
  PELine* line = new PELine;
  if (!line) return nullptr;
  GmPoint p1, p2;
  double a1, a2;
  GetEndsCCWRadial(p1, p2, a1, a2);
  // Without positive radii there is no curve to follow, only the chord.
  if (!Valid() || (!IsClosed() && IsFlat(tol))) {
    // Written from start to end directly, because this return comes before the reversal for
    // clockwise arcs.
    line->AddVertex(GetEndLoc(Start), GmVertex::VtxPlain);
    line->AddVertex(GetEndLoc(End), GmVertex::VtxPlain);
    return line;
  }
  // A closed arc goes once round the ellipse from its own end, so the
  // polyline starts and ends where the arc does. Ends on one ray from the
  // centre (a1 = a2) take one chord.
  double r = std::max(major, minor);
  double delta = a2 - a1;
  // The larger radius stands in for the curve. For tol 100 and r 1000 the step is about 51.7
  // degrees, so a sweep of 90 takes two chords of 45.
  double g = SagittaStepDegrees(tol, r);
  // The negated comparison also catches a step of 0 or one that is not a number, and replaces it
  // by the finest division allowed.
  if (!(g > delta / kMaxChords)) g = delta / kMaxChords;
  double n = 1;
  if (delta > 0) {
    n = std::trunc(delta / g) + 1;
    // Covers rounding in the quotient, so that the steps never fall short of the sweep.
    if (delta > g * n) n += 1;
    // Polar steps crowd where the ellipse passes close to its centre: on a
    // thin ellipse most of them would fall on a short stretch.
    n = std::min(n, ChordsForLength(ArcLength(), tol));
  }
  double step = delta / n;
  double a = major, b = minor;
  // The first and last vertices are the exact end points rather than computed ones, so
  // neighbouring pieces still meet.
  line->AddVertex(p1, GmVertex::VtxPlain);
  for (int k = 1; k < int(n); ++k) {
    double ang = (a1 + k * step) * GmDegToRad;
    GmDPoint d(std::cos(ang), std::sin(ang)), uv = d;
    uv.Rotate(-majorAngle);
    // Distance from the centre to the ellipse along the unit direction uv. With radii 200 and 100
    // it is 200 along the major axis and 20000 / 200 = 100 along the minor one.
    double s = a * b / std::sqrt(uv.y * uv.y * a * a + uv.x * uv.x * b * b);
    line->AddVertex(RndPt(GmDPoint(d.x * s, d.y * s)) + centre, GmVertex::VtxPlain);
  }
  line->AddVertex(p2, GmVertex::VtxPlain);
  if (dir == zem_CKW) line->Reverse();
  return line;
}

// Adds up the chords, so the result depends on tol; 0 when no polyline could be made.
double PEEllarc::GetLength(double tol) const {
  PEGeom* s = Sectorize(tol);
  if (!s) return 0.0;
  double len = s->GetLength();
  delete s;
  return len;
}

double PEEllarc::GetLength() const { return GetLength(1.0); }

// ---- position ----------------------------------------------------------------------------------------

int PEEllarc::PointOnSeg(const GmPoint& p, double tol) const {
  GmDPoint dp(p);
  // Nearness to an end is tested first, because the strict range test at the bottom leaves the
  // ends out.
  if (dp.Distance(GmDPoint(GetEndLoc(Start))) <= tol || dp.Distance(GmDPoint(GetEndLoc(End))) <= tol) return 0;
  PEEllipse el = AssocEllipse();
  // The deviation is measured along the ray from the centre, not as the shortest distance to the
  // curve.
  GmPoint q = el.RadialIntersection(p);
  double r1 = dp.Distance(GmDPoint(centre)), r2 = GmDPoint(q).Distance(GmDPoint(centre));
  if (std::fabs(r1 - r2) > tol) {
    // Radii that differ by more than tol but round to the same unit still count as on the ellipse:
    // 99.8 and 100.3 both give 100. Otherwise the result is 1 on the left of travel and -1 on the
    // right.
    int32_t i1 = Rnd(r1), i2 = Rnd(r2);
    if (i1 < i2) return dir == zem_CCW ? 1 : -1;
    if (i1 > i2) return dir == zem_CCW ? -1 : 1;
  }
  double t = el.PointInvert(q);
  // A point on the ellipse but beyond the ends of the arc is reported as 1, not 0.
  return ParPrecedes(EndParameter(Start), t) && ParPrecedes(t, EndParameter(End)) ? 0 : 1;
}

int PEEllarc::YInterceptsFromXIntCoeffs(const double d[5], double y, double& x1, double& x2) const {
  // The ellipse's crossings with the horizontal line at y are cut down to those on the arc and
  // returned in ascending x. Only as many of x1 and x2 as the returned count are meaningful.
  if (PEEllipse::YInterceptsFromXIntCoeffs(d, y, x1, x2) == 0) return 0;
  double xs[2] = {x1, x2};
  bool keep[2];
  for (int i = 0; i < 2; ++i) keep[i] = ParInRange(PointInvert(GmPoint(Trn(xs[i]), Trn(y))));
  int n = 0;
  double out[2];
  for (int i = 0; i < 2; ++i)
    if (keep[i]) out[n++] = xs[i];
  if (n == 2 && out[1] < out[0]) std::swap(out[0], out[1]);
  if (n > 0) x1 = out[0];
  if (n > 1) x2 = out[1];
  return n;
}

bool PEEllarc::GetYIntercept(double y, double& x) const {
  GmPoint s = GetEndLoc(Start), e = GetEndLoc(End);
  // Takes the ends as the lowest and highest points, which holds for a monotone arc; one that
  // bulges past its ends has to be split first.
  if ((y < s.y && y < e.y) || (y > s.y && y > e.y)) return false;
  // At the height of an end its exact x is returned, so adjoining pieces agree at the shared
  // vertex.
  if (y == s.y) {
    x = s.x;
    return true;
  }
  if (y == e.y) {
    x = e.x;
    return true;
  }
  double c[6], d[5];
  AssocEllipse().GetCoefficients(c);
  PEEllipse::GetXIntCoefficients(c, d);
  double x1 = 0, x2 = 0;
  if (YInterceptsFromXIntCoeffs(d, y, x1, x2) == 0) return false;
  x = x1;
  return true;
}

// ---- offsets and strokes ----------------------------------------------------------------------------------

GmDPoint PEEllarc::IntersectEndNormals() const {
  GmDPoint s(GetEndLoc(Start)), e(GetEndLoc(End));
  GmLCoord l0(s, s + EndNormal(Start)), l1(e, e + EndNormal(End));
  GmDPoint x;
  // Parallel normals, as on a half ellipse cut at its axis, have no crossing, and a zero normal
  // has no direction; the middle of the chord answers then.
  if (EndNormal(Start).Norm() > 0 && EndNormal(End).Norm() > 0 && l0.Intersect(l1, x)) return x;
  return GmDPoint((s.x + e.x) / 2, (s.y + e.y) / 2);
}

bool PEEllarc::OffsetEnds(double d, GmDPoint& out0, GmDPoint& out1) const {
  // The crossing of the end normals plays the part of a centre of curvature: an end offset up to
  // or past it has collapsed.
  GmDPoint c = IntersectEndNormals();
  bool any = false;
  for (int k = 0; k < 2; ++k) {
    GmDPoint p(GetEndLoc(EndLoc(k)));
    GmDPoint n = EndNormal(EndLoc(k));
    double len = n.Norm();
    GmDPoint o = len > 0 ? GmDPoint(Rnd(p.x + d * n.x / len), Rnd(p.y + d * n.y / len)) : p;
    double D = c.Distance(p);
    // A positive distance moves a counter-clockwise arc inwards and a clockwise one outwards,
    // hence the two forms. Counter-clockwise with D = 500 and d = 499.5 leaves 0.5, so the end is
    // put on the crossing.
    bool collapses = (dir == zem_CKW ? d + D : D - d) <= 1.0;
    if (collapses) o = c;
    any = any || !collapses;
    (k == 0 ? out0 : out1) = o;
  }
  // False only when both ends collapsed; the output points are set even then.
  return any;
}

GmDPoint PEEllarc::GetOffsetMidpoint(double d) const {
  // Along the normal of the ellipse at the middle point (left of travel for
  // a positive distance); the radius from the centre leaves the curve at an
  // angle wherever the ellipse is not round.
  GmPoint m = CalcIntLoc();
  GmDPoint n = NormalVector(m);
  double len = n.Norm();
  // Without a usable normal the point moves along the radius instead; the sign keeps a positive
  // distance on the left of travel.
  if (len == 0.0) return PESeg(centre.x, centre.y, m.x, m.y).ExtendedSegPt(dir == zem_CCW ? -d : d);
  return GmDPoint(m.x + d * n.x / len, m.y + d * n.y / len);
}

double PEEllarc::DoOffsetSplitAngle() const {
  GmPoint p1, p2;
  double a1, a2;
  GetEndsCCWRadial(p1, p2, a1, a2);
  // The polar middle is the fallback when no diagonal direction lies far enough from both ends.
  double a = (a1 + a2) / 2.0;
  // The list runs past 360 because a2 can be up to a turn beyond a1. From 350 to 480 the split
  // falls at 405; from 40 to 140 both 45 and 135 are too near the ends, so the middle, 90, is
  // used.
  for (double q : {45.0, 135.0, 225.0, 315.0, 405.0, 495.0, 585.0, 675.0})
    if (q > a1 + kSplitMargin && q < a2 - kSplitMargin) {
      a = q;
      break;
    }
  double r = a * GmDegToRad;
  // The polar angle becomes the parameter of the ellipse point in that
  // direction, so the split lies inside the arc.
  GmPoint probe = centre + GmPoint(Trn(major * std::cos(r)), Trn(major * std::sin(r)));
  PEEllipse el = AssocEllipse();
  return el.PointInvert(el.RadialIntersection(probe));
}

// Adds the offset pieces to out and, if asked, the lines that tie them to the arc to connectors;
// the count covers both. Wide arcs are halved recursively, and the depth limit is shared with the
// halving after a folded fit, so the two together still end.
int PEEllarc::DoOffsetEdges(long d, PEList& out, PEList* connectors, int depth) const {
  if (SubtendedAngleDegrees() > kOffsetSplitSweep && depth != kPeEllarcMaxOffsetDepth) {
    PEEllarc first(*this);
    PESeg* second = first.ParSplit(DoOffsetSplitAngle(), false);
    if (!second) return 0;
    int n = first.DoOffsetEdges(d, out, connectors, depth + 1);
    n += static_cast<PEEllarc*>(second)->DoOffsetEdges(d, out, connectors, depth + 1);
    delete second;
    return n;
  }
  GmDPoint s, e;
  bool ok = OffsetEnds(double(d), s, e);
  GmPoint v0 = RndPt(s), v1 = RndPt(e);
  int n = 0;
  if (ok) {
    GmDPoint t0 = EndTangent(Start), t1 = EndTangent(End);
    PESeg* piece;
    // Tangents that are not parallel give a Bezier that leaves along t0, arrives along t1 and is
    // fitted with the offset middle point. Parallel ones get a straight segment.
    if (!PeEllarcNegligible(PeEllarcCross(t0, t1))) {
      t0.Normalize();
      t1.Normalize();
      piece = PEBezier::FitPEBezier(s, e, t0, t1, GetOffsetMidpoint(double(d)));
      // A fit whose inner points fall behind its ends has folded over; the
      // arc is halved once more instead.
      auto* b = static_cast<PEBezier*>(piece);
      if (b && depth != kPeEllarcMaxOffsetDepth &&
          ((GmDPoint(b->GetCntrlPt(1)) - GmDPoint(b->GetCntrlPt(0))).DotProduct(t0) <= 0 ||
           (GmDPoint(b->GetCntrlPt(3)) - GmDPoint(b->GetCntrlPt(2))).DotProduct(t1) <= 0)) {
        delete piece;
        double r0, r1;
        // Halved at the middle parameter here, since the arc is already within the sweep limit or
        // was cut by angle before.
        ParameterRange(r0, r1);
        PEEllarc first(*this);
        PESeg* second = first.ParSplit((r0 + r1) / 2, false);
        if (!second) return 0;
        int k = first.DoOffsetEdges(d, out, connectors, depth + 1);
        k += static_cast<PEEllarc*>(second)->DoOffsetEdges(d, out, connectors, depth + 1);
        delete second;
        return k;
      }
    } else {
      piece = new PESeg(v0.x, v0.y, v1.x, v1.y);
    }
    if (piece) {
      out.Add(piece);
      ++n;
    }
  }
  // One line goes from the arc's start to the offset start and one from the offset end back to the
  // arc's end. Each half of a split arc adds its own, and they are made even when the offset
  // itself collapsed.
  if (connectors) {
    GmPoint a = GetEndLoc(Start), b = GetEndLoc(End);
    auto add = [&](const GmPoint& p, const GmPoint& q) {
      if (PESeg* c = new PESeg(p.x, p.y, q.x, q.y)) {
        connectors->Add(c);
        ++n;
      }
    };
    add(a, v0);
    if (!ok && v0 != v1) add(v0, v1);
    add(v1, b);
  }
  return n;
}

// The distance is turned into a whole number first. The corner style has no effect, as the pieces
// are not joined here.
int PEEllarc::OffsetEdges(double d, CornerStyle_T, PEList& out, PEList* connectors) const {
  return DoOffsetEdges(Trn(d), out, connectors, 0);
}

int PEEllarc::Offset(double d, CornerStyle_T corner, PEList& out) const {
  // The pieces are collected aside first, because out must not receive any if they turn out not to
  // meet.
  PEList pieces;
  int n = OffsetEdges(d, corner, pieces, nullptr);
  bool joined = true;
  for (const PEGeom* g = pieces.GetFirst(); g && g->GetNext(); g = g->GetNext())
    if (static_cast<const PESeg*>(g)->GetEndLoc(End) != static_cast<const PESeg*>(g->GetNext())->GetEndLoc(Start))
      joined = false;
  // Each piece must end exactly where the next begins. Otherwise they are discarded and the arc's
  // polyline is offset instead, which takes the corner style into account.
  if (n <= 1 || joined) {
    while (PEGeom* g = pieces.Yank()) out.Add(g);
    return n;
  }
  pieces.Clear();
  PELine line(*this);
  return line.Offset(d, corner, out);
}

int PEEllarc::MakePoly(long width, CornerStyle_T corner, EndCapStyle_T cap, PEList& out) const {
  // The outline is traced round the arc's polyline, so the result is a polygon without curved
  // edges.
  PELine line(*this);
  PEPoly* p = line.TraceToPolygon(double(EvenWidth(width)), corner, cap, PELine::ClosedBothSides);
  if (!p) return 0;
  out.Add(p);
  return 1;
}

// ---- identity and text ----------------------------------------------------------------------------------------

bool PEEllarc::IsIdentical(const PESeg* other) const { return other && other->DoIsIdentical(this); }

bool PEEllarc::DoIsIdentical(const PEBezier* o) const { return o->DoIsIdentical(this); }

bool PEEllarc::DoIsIdentical(const PEEllarc* o) const {
  // The explicit PESeg call with the cast compares the chords only; the fields of the ellipse
  // follow.
  return PESeg(end[0], end[1]).PESeg::DoIsIdentical(static_cast<const PESeg*>(o)) && centre == o->centre &&
         major == o->major && minor == o->minor && std::fabs(majorAngle - o->majorAngle) < kEps && dir == o->dir;
}

bool PEEllarc::DoIsIdentical(const PEArc* o) const {
  // Only a round ellipse can equal a circular arc; it is then compared as one.
  if (major != minor) return false;
  PEArc mine(centre, major, GetEndLoc(Start), GetEndLoc(End), dir);
  return mine.DoIsIdentical(o);
}

bool PEEllarc::DoIsIdentical(const PESeg* o) const {
  // A curve counts as the straight segment between its ends only if it strays less than one unit
  // from it.
  if (!IsFlat(1.0)) return false;
  return PESeg(end[0], end[1]).PESeg::DoIsIdentical(o);
}

void PEEllarc::Dump(std::ostream& os, int indent) const {
  Indent(os, indent);
  os << "(";
  end[0].Dump(os, 0);
  os << ", ";
  end[1].Dump(os, 0);
  os << ") Center=";
  centre.Dump(os, 0);
  os << " MajorRadius=" << major << " MinorRadius=" << minor << " MajorAngle=" << majorAngle
     << " Dir=" << int(dir) << " Monotone=" << (IsMonotone() ? "1" : "0") << "\n";
}

void PEEllarc::SaveContents(std::ostream& os, int indent) const {
  // ReadContents asks for the same names in this order, so the two have to be changed together.
  SavePoint(os, "CENTER", centre, indent);
  SaveValue(os, "MAJORRADIUS", major, indent);
  SaveValue(os, "MINORRADIUS", minor, indent);
  SaveDouble(os, "MAJORANGLE", majorAngle, indent);
  SavePoint(os, "START", GetEndLoc(Start), indent);
  SavePoint(os, "ENDPT", GetEndLoc(End), indent);
  SaveDir(os, dir, indent);
}

bool PEEllarc::ReadContents(std::istream& is) {
  // Everything is read into locals first, so a failed read leaves the arc as it was.
  GmPoint c, s, e;
  long a = 0, b = 0;
  double ang = 0.0;
  zem_CLOCKDIR d = zem_CCW;
  if (!ReadNamedPoint(is, "CENTER", c) || !ReadNamedValue(is, "MAJORRADIUS", a) ||
      !ReadNamedValue(is, "MINORRADIUS", b) || !ReadNamedDouble(is, "MAJORANGLE", ang) ||
      !ReadNamedPoint(is, "START", s) || !ReadNamedPoint(is, "ENDPT", e) || !ReadDir(is, d))
    return false;
  if (a <= 0 || b <= 0) return false;  // damaged: no ellipse has such radii
  centre = c;
  major = static_cast<int32_t>(a);
  minor = static_cast<int32_t>(b);
  majorAngle = ang;
  end[0].SetLoc(s);
  end[1].SetLoc(e);
  dir = d;
  monotone = 2;
  return true;
}

// ---- snap points -------------------------------------------------------------------------------------------

bool PEEllarc::GetSegMidPoint(const GmPoint&, const GmPoint&, GmPoint& out, GmPoint* second) const {
  return CurveSegMidPoint(*this, out, second);
}
bool PEEllarc::GetTangentPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const {
  return CurveTangentPoint(*this, from, pick, out, second);
}
bool PEEllarc::GetPerpendicularPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const {
  return CurvePerpendicularPoint(*this, from, pick, out, second);
}
bool PEEllarc::GetNearestPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const {
  return CurveNearestPoint(*this, from, pick, out, second);
}
bool PEEllarc::GetCenterPoint(const GmPoint& from, const GmPoint&, GmPoint& out, GmPoint* second) const {
  out = centre;
  GmPoint v = from - centre;
  // The vector from the centre turned a quarter turn clockwise, (3, 4) to (4, -3), so the second
  // point gives a line through the centre at right angles to the reference direction.
  if (second) *second = centre + GmPoint(v.y, -v.x);
  return true;
}

// ---- crossings ------------------------------------------------------------------------------------------------

int PEEllarc::IntersectSeg(const PESeg& seg, GmPoint pts[], double par[], double otherPar[]) const {
  // The boxes are compared first to spare the solving for pieces that lie apart.
  if (!ApproxBounds().Overlaps(seg.ApproxBounds())) return 0;
  int n = AssocEllipse().IntersectSeg(seg, pts, par, otherPar);
  // Runs downwards because Drop closes the gap from above. Only this arc's range is tested here.
  for (int i = n - 1; i >= 0; --i)
    if (!ParInRange(par[i])) Drop(i, n, pts, par, otherPar);
  return n;
}

namespace {

// Keeps the crossings in range on both pieces, adds shared ends and hands at
// most SegXs::kMax on.
int Finish(const PEEllarc& me, const PESeg& other, GmPoint* w, double* wp, double* wo, int n, GmPoint pts[],
           double par[], double otherPar[]) {
  // The carrying curves may cross outside either piece, so a crossing has to be in range on both.
  for (int i = n - 1; i >= 0; --i)
    if (!me.ParInRange(wp[i]) || !other.ParInRange(wo[i])) Drop(i, n, w, wp, wo);
  // An end common to both pieces can miss the strict range test through rounding, so it is added
  // here, after the filtering and within the room of the work arrays.
  me.CheckMatchingEnds(other, w, n, wp, wo, kWork);
  n = std::min(n, int(SegXs::kMax));
  for (int i = 0; i < n; ++i) {
    pts[i] = w[i];
    par[i] = wp[i];
    otherPar[i] = wo[i];
  }
  return n;
}

}  // namespace

int PEEllarc::IntersectArc(const PEArc& arc, GmPoint pts[], double par[], double otherPar[]) const {
  if (!ApproxBounds().Overlaps(arc.ApproxBounds())) return 0;
  GmPoint w[kWork];
  double wp[kWork], wo[kWork];
  // Solved on the full ellipse and circle. The work arrays have room for all their crossings,
  // which can be more than the caller's arrays take.
  int n = AssocEllipse().IntersectCircle(PECircle(arc.GetCenter(), arc.GetRadius(), zem_CKW), w, wp, wo);
  return Finish(*this, arc, w, wp, wo, n, pts, par, otherPar);
}

int PEEllarc::CheckIfCoincident(const PEEllarc& o, GmPoint pts[], double par[], double otherPar[],
                                bool& coincident) const {
  // Coincident means the same carrying ellipse, not that the arcs overlap. A count of 0 with the
  // flag set therefore means two closed arcs or two that don't touch.
  coincident = centre == o.centre && major == o.major && minor == o.minor &&
               std::fabs(majorAngle - o.majorAngle) < kEps;
  if (!coincident) return 0;
  bool c1 = IsClosed(), c2 = o.IsClosed();
  if (c1 && c2) return 0;
  if (c1 || c2) {
    // The closed arc covers all of the open one, so the overlap is bounded by the open arc's own
    // ends.
    const PEEllarc& open = c1 ? o : *this;
    for (int i = 0; i < 2; ++i) {
      pts[i] = open.GetEndLoc(EndLoc(i));
      par[i] = otherPar[i] = open.EndParameter(EndLoc(i));
    }
    return 2;
  }
  // An overlap can begin or end only at an end of one arc that lies on the other. For 0 to 90 and
  // 45 to 180 these are 90 and 45. Parameters serve both arcs, as the ellipse is shared.
  double cand[4] = {EndParameter(Start), EndParameter(End), o.EndParameter(Start), o.EndParameter(End)};
  bool ok[4] = {o.ParInRange(cand[0]), o.ParInRange(cand[1]), ParInRange(cand[2]), ParInRange(cand[3])};
  // The overlap ends at end vertices; those exact points are reported.
  GmPoint where[4] = {GetEndLoc(Start), GetEndLoc(End), o.GetEndLoc(Start), o.GetEndLoc(End)};
  int n = 0;
  for (int i = 0; i < 4 && n < 2; ++i) {
    if (!ok[i]) continue;
    // Arcs that share an end would otherwise report it twice and use up both places.
    if (n == 1 && ParsEqual(par[0], cand[i])) continue;
    par[n] = otherPar[n] = cand[i];
    pts[n] = where[i];
    ++n;
  }
  return n;
}

int PEEllarc::IntersectEllarc(const PEEllarc& o, GmPoint pts[], double par[], double otherPar[],
                              bool& coincident) const {
  coincident = false;
  if (!ApproxBounds().Overlaps(o.ApproxBounds())) return 0;
  int c = CheckIfCoincident(o, pts, par, otherPar, coincident);
  // The flag decides, not the count, because a shared ellipse has no separate crossings to solve
  // for.
  if (coincident) return c;
  GmPoint w[kWork];
  double wp[kWork], wo[kWork];
  int n = AssocEllipse().IntersectEllipse(o.AssocEllipse(), w, wp, wo);
  return Finish(*this, o, w, wp, wo, n, pts, par, otherPar);
}

// ---- distances ---------------------------------------------------------------------------------------------------

double PEEllarc::DistToSeg(const PESeg* other, GmPoint& mine, GmPoint& theirs) const {
  // The general search gives the distance to beat. The added candidates are the points where the
  // ellipse runs parallel to the segment, where a curve beside a line comes closest.
  double best = DoDistToSeg(other, mine, theirs);
  GmPoint a = other->GetEndLoc(Start), b = other->GetEndLoc(End);
  // A segment of no length has no direction to be parallel to.
  if (a == b) return best;
  PEEllipse el = AssocEllipse();
  GmPoint c[2];
  el.ParallelTangentContacts(a, b, c[0], c[1]);
  GmLCoord line{GmDPoint(a), GmDPoint(b)};
  for (const GmPoint& p : c) {
    if (!ParInRange(el.PointInvert(p))) continue;
    double d = line.Distance(GmDPoint(p));
    if (d >= best) continue;
    GmPoint f = RndPt(line.Project(GmDPoint(p)));
    double u = other->PointInvert(f);
    // The foot has to fall within the segment, whose parameter runs from 0 to 1; beyond that the
    // distance to the endless line would be too small.
    if (u < 0.0 || u > 1.0) continue;
    best = d;
    mine = p;
    theirs = f;
  }
  return best;
}

double PEEllarc::DistToArc(const PEArc* other, GmPoint& mine, GmPoint& theirs) const {
  double best = DoDistToSeg(other, mine, theirs);
  PEEllipse el = AssocEllipse();
  GmPoint oc = other->GetCenter();
  GmPoint feet[PEEllipse::kMaxFeet];
  // A shortest connection between the interiors of both curves is normal to both, so it lies on a
  // line through the arc's centre and a foot on the ellipse.
  int n = el.AllPointProjections(oc, feet);
  double r = other->GetRadius();
  for (int i = 0; i < n; ++i) {
    if (!ParInRange(el.PointInvert(feet[i]))) continue;
    GmDPoint v = GmDPoint(feet[i]) - GmDPoint(oc);
    double len = v.Norm();
    if (len == 0.0) continue;
    // That line meets the circle on both sides of its centre. With radius 50 and a foot at (80, 0)
    // from the centre, the candidates are (50, 0) and (-50, 0), at distances 30 and 130; the far
    // one matters when the near one is not on the arc.
    for (double k : {r, -r}) {
      GmPoint cand = RndPt(GmDPoint(oc.x + v.x * k / len, oc.y + v.y * k / len));
      if (!other->ParInRange(other->PointInvert(cand))) continue;
      double d = GmDPoint(cand).Distance(GmDPoint(feet[i]));
      if (d < best) {
        best = d;
        mine = feet[i];
        theirs = cand;
      }
    }
  }
  return best;
}

double PEEllarc::DistToEllarc(const PEEllarc* other, GmPoint& mine, GmPoint& theirs) const {
  return DoDistToCurvedSeg(other, mine, theirs);
}
