// PEEllipse: the full ellipse. Evaluation by parameter angle (eccentric
// anomaly plus the major angle), bounds from the tangent contacts, the
// implicit equation, feet of normals and crossings with other conics through
// the pencil of two conics, sectorizing, offsets, strokes and snap points.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <istream>
#include <ostream>

#include "pe_conic.h"
#include "pe_curve_util.h"
#include "pe_curves.h"
#include "pe_line.h"
#include "pe_util.h"

using namespace pe;

namespace {

// Chords of one sectorized ellipse are at least four (and at most
// kMaxChords).
constexpr int kMinChords = 4;
// A crossing found on one ellipse is accepted on the other when it lies this
// close to it (in the other's circle frame).
constexpr double kAcceptOnOther = 100.0;
// Tolerance of the sectorized outline the snap queries walk over.
constexpr double kPeEllipseSnapTol = 100.0;

// An angle of exactly 360, which Rotate and Mirror can leave behind, does not match here; such an
// ellipse takes the general route through the tangent contacts.
bool IsAxisAngle(double a) {
  for (double q : {0.0, 90.0, 180.0, 270.0})
    if (std::fabs(a - q) < kEps) return true;
  return false;
}

}  // namespace

// Fits the ellipse to the box with axes along x and y. major is simply the x half-axis here, so a
// tall box gives a major smaller than minor; code needing the larger radius takes the maximum of
// both.
PEEllipse::PEEllipse(const GmBbox& box, zem_CLOCKDIR d) : dir(d) {
  // The sum is formed in 64 bits because two large 32-bit coordinates could overflow. Halving
  // truncates toward zero, and the radii are then measured to the right and top edges: a box from
  // 0 to 5 gives centre 2 and half-axis 3.
  centre = GmPoint(static_cast<int32_t>((int64_t(box.Left()) + box.Right()) / 2),
                   static_cast<int32_t>((int64_t(box.Bottom()) + box.Top()) / 2));
  major = box.Right() - centre.x;
  minor = box.Top() - centre.y;
}

// The shift must precede the turn, since Rotate works about the origin. FromLocal undoes the two
// steps in the opposite order.
GmPoint PEEllipse::ToLocal(const GmPoint& p) const {
  GmPoint q = p - centre;
  q.Rotate(-majorAngle);
  return q;
}

GmPoint PEEllipse::FromLocal(const GmPoint& p) const {
  GmPoint q = p;
  q.Rotate(majorAngle);
  return q + centre;
}

// Writes half only when it returns true. At 90 and 270 degrees the major axis stands upright, so
// the half extents swap: radii 300 and 100 at 90 degrees give (100, 300).
bool PEEllipse::AxisAligned(GmPoint& half) const {
  if (!IsAxisAngle(majorAngle)) return false;
  bool across = std::fabs(majorAngle - 90.0) < kEps || std::fabs(majorAngle - 270.0) < kEps;
  half = across ? GmPoint(minor, major) : GmPoint(major, minor);
  return true;
}

// For an oblique ellipse this is the box of the circle around it, looser than Bounds but cheap. It
// never cuts the ellipse off, so it serves for quick rejection before the real work.
GmBbox PEEllipse::ApproxBounds() const {
  GmPoint h;
  if (AxisAligned(h)) return GmBbox(centre - h, centre + h);
  return PECircle(centre, std::max(major, minor), zem_CKW).Bounds();
}

// In the local frame, finds the two opposite points whose tangent has the normal (na, nb). With
// radii 200 and 100 and a normal at 45 degrees, e is about 158.1 and p is (178, 44) after
// truncation. A zero e would divide by zero, so both contacts become the origin.
void PEEllipse::CanonicalContacts(double na, double nb, GmPoint& p, GmPoint& q) const {
  double a = major, b = minor;
  double e = std::sqrt(a * a * na * na + b * b * nb * nb);
  p = e == 0.0 ? GmPoint(0, 0) : GmPoint(Trn(a * a * na / e), Trn(b * b * nb / e));
  q = GmPoint(0, 0) - p;
}

void PEEllipse::BoundingContacts(GmPoint out[4]) const {
  double th = majorAngle * GmDegToRad;
  // The arguments are the world y direction, then the world x direction, turned back into the
  // local frame. So out[0] and out[1] are the vertical extremes, out[2] and out[3] the horizontal
  // ones.
  CanonicalContacts(std::sin(th), std::cos(th), out[0], out[1]);
  CanonicalContacts(std::cos(th), -std::sin(th), out[2], out[3]);
  for (int i = 0; i < 4; ++i) out[i] = FromLocal(out[i]);
}

GmBbox PEEllipse::Bounds() const {
  GmPoint h;
  if (AxisAligned(h)) return GmBbox(centre - h, centre + h);
  GmPoint c[4];
  BoundingContacts(c);
  GmBbox b(c[0], c[1]);
  b.Adjust(c[2]);
  b.Adjust(c[3]);
  return b;
}

GmBbox PEEllipse::Extremes(GmPoint& left, GmPoint& top, GmPoint& right, GmPoint& bottom) const {
  GmBbox b = Bounds();
  GmPoint h;
  if (AxisAligned(h)) {
    left = centre - GmPoint(h.x, 0);
    right = centre + GmPoint(h.x, 0);
    bottom = centre - GmPoint(0, h.y);
    top = centre + GmPoint(0, h.y);
    return b;
  }
  GmPoint c[4];
  BoundingContacts(c);
  // Exact comparison works because Bounds built its box from these same contacts, computed the
  // same way. Computing the box differently could leave an output unset. One contact may fill
  // several roles, and on a tie the later one wins.
  for (const GmPoint& p : c) {
    if (p.x == b.Left()) left = p;
    if (p.y == b.Bottom()) bottom = p;
    if (p.x == b.Right()) right = p;
    if (p.y == b.Top()) top = p;
  }
  return b;
}

// Returns a new object that the caller must delete. A non-uniform matrix may turn the ellipse into
// a PECircle, so callers cannot rely on the type.
PEGeom* PEEllipse::Transform(const GmMatrix& m) const {
  GmXform x(m);
  if (x.IsUniform()) {
    PEEllipse* c = new PEEllipse(*this);
    if (c) c->UniformTransform(m);
    return c;
  }
  // The matrix is replayed as scale, mirror, rotate, move. Scaling and turning both act about the
  // origin, so the move has to come last and the other steps cannot be swapped freely.
  PEGeom* g = Scale(x.GetXScale(), x.GetYScale());
  if (!g) return nullptr;
  if (x.IsMirroredInX()) g->Mirror(GmPoint(0, 0), zem_YAXIS);
  g->Rotate(x.GetAngle());
  g->Move(GmPoint(Trn(x.GetXTranslation()), Trn(x.GetYTranslation())));
  return g;
}

void PEEllipse::UniformTransform(const GmMatrix& m) { PEGeom::UniformTransform(m); }

void PEEllipse::Move(const GmPoint& offset) { centre.Move(offset); }

void PEEllipse::Rotate(double deg) {
  centre.Rotate(deg);
  majorAngle += deg;
  // Takes off one turn at most: 300 plus 100 becomes 40, while a sum of exactly 360 stays.
  if (majorAngle > 360.0) majorAngle -= 360.0;
}

void PEEllipse::Mirror(const GmPoint& p, zem_AXIS axis) {
  centre.Mirror(p, axis);
  // A mirror along the x axis negates the angle and one along the y axis takes it from 180, so 30
  // degrees becomes 330 or 150.
  majorAngle = axis == zem_XAXIS ? 360.0 - majorAngle : 180.0 - majorAngle;
}

namespace {

// Centre and the two half-axis end points scaled about the origin; the new
// radii (truncated) and the new major angle.
void ScaledAxes(const GmPoint& centre, long a, long b, double angle, double sx, double sy, GmPoint& c, long& na,
                long& nb, double& nangle) {
  // The end points are scaled as real positions and the radii measured afterwards, so negative
  // factors still give positive radii. Centre (100, 0), radii 50 and 20, angle 0, scaled by 2 and
  // 1: the major end goes from (150, 0) to (300, 0), the centre to (200, 0), and the radii become
  // 100 and 20.
  GmPoint ma(static_cast<int32_t>(a), 0), mi(0, static_cast<int32_t>(b));
  ma.Rotate(angle);
  mi.Rotate(angle);
  ma = centre + ma;
  mi = centre + mi;
  c = centre;
  c.Scale(sx, sy);
  ma.Scale(sx, sy);
  mi.Scale(sx, sy);
  na = Trn(GmDPoint(c).Distance(GmDPoint(ma)));
  nb = Trn(GmDPoint(c).Distance(GmDPoint(mi)));
  nangle = c.SegmentAngleDegrees(ma);
}

}  // namespace

void PEEllipse::Scale(double s) {
  GmPoint c;
  long a, b;
  double ang;
  ScaledAxes(centre, major, minor, majorAngle, s, s, c, a, b, ang);
  centre = c;
  major = static_cast<int32_t>(a);
  minor = static_cast<int32_t>(b);
  majorAngle = ang;
}

// Leaves this ellipse alone and returns a new object owned by the caller, running zem_CKW whatever
// dir was.
PEGeom* PEEllipse::Scale(double sx, double sy) const {
  GmPoint c;
  long a, b;
  double ang;
  ScaledAxes(centre, major, minor, majorAngle, sx, sy, c, a, b, ang);
  // The comparison uses the truncated radii, so axes that differ by less than one unit can already
  // yield a circle.
  if (a == b) return new PECircle(c, a, zem_CKW);
  return new PEEllipse(c, a, b, ang, zem_CKW);
}

void PEEllipse::Reverse() { dir = dir == zem_CKW ? zem_CCW : zem_CKW; }

// Both radii appear as divisors in the frame transforms, the coefficients and the segment
// crossing, so public queries of that kind test this first.
bool PEEllipse::Valid() const { return major > 0 && minor > 0; }

void PEEllipse::Cleanup() {
  if (major <= 0) major = 100;
  if (minor <= 0) minor = 100;
}

// Builds a closed polygon with vertices on the ellipse at equal steps of the parameter angle; the
// caller owns it. With both radii zero the minimum of four chords stands.
PEGeom* PEEllipse::Sectorize(double tol) const {
  PEPoly* poly = new PEPoly;
  if (!poly) return nullptr;
  double r = std::max(major, minor);
  double n = kMinChords;
  if (r > 0) {
    // The step grows with the tolerance up to a whole turn at the diameter
    // and beyond (the coarsest division); a tolerance of zero or below has
    // no step, and the finest division is taken.
    double e = SagittaStepDegrees(tol, r);
    if (!(e > 360.0 / kMaxChords)) e = 360.0 / kMaxChords;
    // Rounds the chord count up so that no step exceeds e: for e = 100 the quotient 3.6 is cut to
    // 3, and since 3 * 100 falls short of 360 it becomes 4.
    n = std::trunc(360.0 / e);
    if (n * e < 360.0) n += 1;
    // Never more chords than the perimeter is worth (Ramanujan's estimate).
    double a = std::fabs(double(major)), b = std::fabs(double(minor));
    double perimeter = M_PI * (3.0 * (a + b) - std::sqrt((3.0 * a + b) * (a + 3.0 * b)));
    n = std::min(n, ChordsForLength(perimeter, tol));
    if (n < kMinChords) n = kMinChords;
  }
  // The step is recomputed from the whole count, so the closing chord spans the same parameter
  // angle as the others.
  double step = 360.0 / n;
  double th = majorAngle * GmDegToRad, ct = std::cos(th), st = std::sin(th);
  for (int k = 0; k < int(n); ++k) {
    double u = k * step * GmDegToRad;
    double x = major * std::cos(u), y = minor * std::sin(u);
    // The turn is done in doubles and rounded once. Going through FromLocal would round before the
    // rotation as well.
    GmDPoint p(x * ct - y * st, x * st + y * ct);
    poly->AddVertex(RndPt(p) + centre, GmVertex::VtxPlain);
  }
  poly->Close();
  // The loop lays vertices counter-clockwise, so the clockwise case has to be turned round.
  if (dir == zem_CKW) poly->PELine::Reverse();
  return poly;
}

int PEEllipse::MakeEdges(PEList& out) const { return MakeMonotoneEdges(out); }

// Cuts the outline at its four extreme points, so x and y each run in one direction only along an
// arc. Returns the number of arcs added to out.
int PEEllipse::MakeMonotoneEdges(PEList& out) const {
  GmPoint l, t, r, b;
  Extremes(l, t, r, b);
  GmPoint ring[5] = {l, t, r, b, l};
  // The ring reads left, top, right, bottom, which is clockwise. Swapping top and bottom gives the
  // counter-clockwise order that dir demands of the arcs.
  if (dir == zem_CCW) {
    ring[1] = b;
    ring[3] = t;
  }
  int n = 0;
  for (int i = 0; i < 4; ++i) {
    PEEllarc* e = new PEEllarc(centre, major, minor, ring[i], ring[i + 1], majorAngle, dir);
    if (!e) break;
    out.Add(e);
    ++n;
  }
  return n;
}

// Positive d grows a clockwise ellipse and shrinks a counter-clockwise one. Both radii shift by
// the same amount, so the result stays an ellipse. Returns 0 and adds nothing when a radius is
// used up: radii 300 and 100 with an inward offset of 100 leave a minor of 0.
int PEEllipse::Offset(double d, CornerStyle_T, PEList& out) const {
  double dd = dir == zem_CKW ? d : -d;
  long a = Trn(major + dd), b = Trn(minor + dd);
  if (a <= 0 || b <= 0) return 0;
  PEEllipse* e = new PEEllipse(centre, a, b, majorAngle, dir);
  if (!e) return 0;
  out.Add(e);
  return 1;
}

int PEEllipse::MakePoly(long width, CornerStyle_T corner, EndCapStyle_T, PEList& out) const {
  long w = width < 0 ? -width : width;
  // An odd width is raised to the next even one so that w / 2 loses nothing: 7 becomes 8, with 4
  // on each side.
  if (w & 1) ++w;
  PEEllipse cw(*this);
  // Offset takes its sign from the direction; fixing it here makes plus mean outward and minus
  // inward for both calls below.
  cw.dir = zem_CKW;
  PEList outer;
  if (cw.Offset(double(w / 2), corner, outer) == 0) return 0;
  PEPoly* poly = new PEPoly(*static_cast<PEEllipse*>(outer.GetFirst()));
  if (!poly) return 0;
  // The stroke gets a hole only while its width is below minor. At zero width, or from minor
  // upward, the outline stays solid.
  if (w > 0 && w < minor) {
    PEList inner;
    if (cw.Offset(-double(w / 2), corner, inner) > 0) poly->AddVoid(inner.Yank());
  }
  out.Add(poly);
  return 1;
}

// t is the major angle plus the eccentric anomaly, not the direction of the point as seen from the
// centre. Radii 200 and 100, major angle 30 and t = 120 give u = 90 and the local point (0, 100),
// the end of the minor axis.
GmPoint PEEllipse::Evaluate(double t) const {
  double u = t - majorAngle;
  if (u < 0) u += 360.0;
  u *= GmDegToRad;
  return FromLocal(GmPoint(Trn(major * std::cos(u)), Trn(minor * std::sin(u))));
}

double PEEllipse::PointInvert(const GmPoint& p) const {
  GmDPoint v = GmDPoint(p) - GmDPoint(centre);
  if (std::fabs(majorAngle) >= kEps) v.Rotate(-majorAngle);
  // Weighting y by major and x by minor undoes the flattening, and the distance from the centre
  // cancels out. With radii 200 and 100 the local point (100, 50) gives 45 degrees, although its
  // ray stands at about 26.6. Points off the ellipse get the parameter of the point where their
  // ray crosses it.
  double u = std::atan2(double(major) * v.y, double(minor) * v.x) * GmRadToDeg;
  if (u < 0) u += 360.0;
  double t = majorAngle + u;
  if (t > 360.0) t -= 360.0;
  return t;
}

GmPoint PEEllipse::RadialIntersection(const GmPoint& p) const {
  GmDPoint v = GmDPoint(p) - GmDPoint(centre);
  v.Rotate(-majorAngle);
  double a = major, b = minor;
  // Multiplying v by a * b / den puts it on the ellipse along its own ray. Radii 200 and 100 with
  // v = (100, 100) give den of about 22361, hence roughly (89.4, 89.4).
  double den = std::sqrt(b * b * v.x * v.x + a * a * v.y * v.y);
  // The centre has no ray; the end of the major axis answers for it.
  if (den == 0.0) v = GmDPoint(a, 0);
  else v = GmDPoint(v.x * a * b / den, v.y * a * b / den);
  v.Rotate(majorAngle);
  return RndPt(v) + centre;
}

PEGeom::Side PEEllipse::PointInEllipse(const GmPoint& p, double tol) const {
  GmBbox box = ApproxBounds();
  // The box is widened by the tolerance so that a point just outside it can still come out as
  // SideOn.
  box.Inflate(Trn(tol + 0.5));
  if (!box.Contains(p)) return SideOutside;
  if (p == centre) return SideInside;
  GmPoint q = RadialIntersection(p);
  // The gap is measured along the ray from the centre, not along the normal, so the tolerance band
  // is radial. The centre itself was answered above because it has no ray.
  double d = GmDPoint(p).Distance(GmDPoint(centre)) - GmDPoint(q).Distance(GmDPoint(centre));
  if (d > tol) return SideOutside;
  if (d >= -tol) return SideOn;
  return SideInside;
}

// ---- implicit equation and frames -------------------------------------------------

void PEEllipse::GetCoefficients(double c[6]) const {
  // The coefficients belong to x*x, x*y, y*y, x, y and 1, in that order. The usual equation is
  // multiplied by a * b, which keeps the square terms near 1 for similar radii.
  double a = major, b = minor;
  c[0] = b / a;
  c[1] = 0.0;
  c[2] = a / b;
  c[3] = c[4] = 0.0;
  c[5] = -a * b;
  // The turn acts about the origin, so it must come before the shift; the other way round would
  // swing the centre away.
  if (std::fabs(majorAngle) >= kEps) RotateCoefficients(-majorAngle, c);
  if (centre.x != 0 || centre.y != 0) TranslateCoefficients(centre, c);
}

// Substitutes coordinates turned by angle, which turns the curve itself by minus angle; hence the
// negated major angle in GetCoefficients. The constant term is unaffected. Results go to
// temporaries because each formula needs the old values.
void PEEllipse::RotateCoefficients(double angle, double c[6]) {
  double r = angle * GmDegToRad, k = std::cos(r), s = std::sin(r);
  double c0 = c[0] * k * k + c[1] * k * s + c[2] * s * s;
  double c1 = 2 * k * s * (c[2] - c[0]) + c[1] * (k * k - s * s);
  double c2 = c[0] * s * s - c[1] * k * s + c[2] * k * k;
  double c3 = c[3] * k + c[4] * s;
  double c4 = c[4] * k - c[3] * s;
  c[0] = c0;
  c[1] = c1;
  c[2] = c2;
  c[3] = c3;
  c[4] = c4;
}

// Moves the curve by p. The circle x*x + y*y - 25 moved to (3, 0) gets c[3] = -6 and c[5] = -16,
// and x = 8 on the axis satisfies it. c[5] must use the old c[3] and c[4].
void PEEllipse::TranslateCoefficients(const GmPoint& p, double c[6]) {
  double e = p.x, f = p.y;
  double c3 = c[3] - 2 * c[0] * e - c[1] * f;
  double c4 = c[4] - c[1] * e - 2 * c[2] * f;
  double c5 = c[5] + c[0] * e * e + c[1] * e * f + c[2] * f * f - c[3] * e - c[4] * f;
  c[3] = c3;
  c[4] = c4;
  c[5] = c5;
}

// Reads the equation as a quadratic in x for a given y: d[0] to d[2] form its discriminant as a
// polynomial in y, d[3] and d[4] its linear term. c[0] must not be zero.
void PEEllipse::GetXIntCoefficients(const double c[6], double d[5]) {
  double g = c[1] / c[0], h = c[3] / c[0];
  d[0] = g * g - 4 * c[2] / c[0];
  d[1] = 2 * g * h - 4 * c[4] / c[0];
  d[2] = h * h - 4 * c[5] / c[0];
  d[3] = g;
  d[4] = h;
}

// Gives x1 <= x2. For the circle of radius 5 about (3, 0), y = 0 gives D = 100 and the crossings
// -2 and 8. A tangent line still returns 2, with both values equal; a miss returns 0 and leaves
// them untouched.
int PEEllipse::YInterceptsFromXIntCoeffs(const double d[5], double y, double& x1, double& x2) {
  double D = d[0] * y * y + d[1] * y + d[2];
  if (D < 0) return 0;
  double s = std::sqrt(D);
  x1 = (-s - (d[3] * y + d[4])) / 2;
  x2 = (s - (d[3] * y + d[4])) / 2;
  return 2;
}

// Maps the ellipse onto a circle of radius major about the origin. Straight lines stay straight,
// so crossings with lines can be found on the circle and mapped back by CirToEllXform, which
// applies the inverse steps in reverse order. minor must not be zero.
GmMatrix PEEllipse::EllToCirXform() const {
  GmMatrix m;
  m.PostTranslate(-centre.x, -centre.y);
  m.PostRotate(-majorAngle);
  m.PostScale(1.0, double(major) / minor);
  return m;
}

GmMatrix PEEllipse::CirToEllXform() const {
  GmMatrix m;
  m.PostScale(1.0, double(minor) / major);
  m.PostRotate(majorAngle);
  m.PostTranslate(centre.x, centre.y);
  return m;
}

void PEEllipse::OParallelTangentContacts(const GmPoint& p1, const GmPoint& p2, GmPoint& o1, GmPoint& o2) const {
  double a = major, b = minor;
  // Only the direction from p1 to p2 counts, so the contacts do not depend on where the line lies.
  // Coinciding points have no direction and give the local origin twice.
  double dx = double(p2.x) - p1.x, dy = double(p2.y) - p1.y;
  double l = std::sqrt(b * b * dx * dx + a * a * dy * dy);
  o1 = l == 0.0 ? GmPoint(0, 0) : GmPoint(Trn(a * a * dy / l), Trn(-b * b * dx / l));
  o2 = GmPoint(0, 0) - o1;
}

void PEEllipse::ParallelTangentContacts(const GmPoint& p1, const GmPoint& p2, GmPoint& o1, GmPoint& o2) const {
  OParallelTangentContacts(ToLocal(p1), ToLocal(p2), o1, o2);
  o1 = FromLocal(o1);
  o2 = FromLocal(o2);
}

namespace {

// The pencil method: crossings of the ellipse el (in its circle frame) with
// the degenerate members of g + lambda * e, split into lines of the given
// length. Crossings are written in the frame of el; at most cap of them.
int PencilCrossings(const PEEllipse& el, const PEConic& g, const PEConic& e, bool zeroSmall, double length,
                    GmDPoint* pts, int cap, PESeg* lines, int* lineCount, int lineCap) {
  // Each member of the pencil passes through the points common to g and e. A degenerate member is
  // a pair of lines, so a cubic's roots reduce the problem to lines against one ellipse. Several
  // members can yield the same point, and duplicates are not removed here.
  double lambdas[3];
  int nl = PEConic::PencilRoots(g, e, lambdas);
  GmMatrix toCir = el.EllToCirXform(), toEll = el.CirToEllXform();
  PECircle circle(GmPoint(0, 0), el.GetMajorRadius(), zem_CKW);
  int n = 0;
  for (int i = 0; i < nl; ++i) {
    PEConic member = g.Combine(e, lambdas[i]);
    if (zeroSmall) member.ZeroSmall();
    GmDPoint p[2], q[2];
    int m = member.SplitDegenerate(p, q, length);
    for (int k = 0; k < m; ++k) {
      // lineCount is only incremented, so the caller has to set it to zero first.
      if (lines && lineCount && *lineCount < lineCap) lines[(*lineCount)++] = PESeg(Rnd(p[k].x), Rnd(p[k].y), Rnd(q[k].x), Rnd(q[k].y));
      GmDPoint xs[2];
      int c = circle.IntersectSegLine(toCir.Transform(p[k]), toCir.Transform(q[k]), xs);
      for (int j = 0; j < c && n < cap; ++j) pts[n++] = toEll.Transform(xs[j]);
    }
  }
  return n;
}

}  // namespace

int PEEllipse::OAllPointProjections(const GmPoint& lp, GmPoint out[kMaxFeet]) const {
  double a = major, b = minor, ab = a * b;
  PEConic g;
  // The feet satisfy (a*a - b*b)*x*y + b*b*lp.y*x - a*a*lp.x*y = 0, a hyperbola through the centre
  // and lp; here it carries the common factor 1 / (2ab). With radii 200 and 100 and lp = (300, 0)
  // it meets the ellipse at (200, 0) and (-200, 0).
  g.Set(0.0, (a * a - b * b) / ab / 2, 0.0, b * b * lp.y / ab / 2, -a * a * lp.x / ab / 2, 0.0);
  PEEllipse local(GmPoint(0, 0), major, minor, 0.0, zem_CKW);
  PEConic e;
  e.FromEllipse(local);
  GmDPoint feet[kMaxFeet];
  int n = PencilCrossings(local, g, e, false, double(minor), feet, kMaxFeet, nullptr, nullptr, 0);
  for (int i = 0; i < n; ++i) out[i] = RndPt(feet[i]);
  return n;
}

int PEEllipse::AllPointProjections(const GmPoint& p, GmPoint out[kMaxFeet]) const {
  if (!Valid()) return 0;
  int n = OAllPointProjections(ToLocal(p), out);
  for (int i = 0; i < n; ++i) out[i] = FromLocal(out[i]);
  return n;
}

int PEEllipse::OPointProjection(const GmPoint& lp, GmPoint& o1, GmPoint& o2) const {
  GmPoint feet[kMaxFeet];
  int n = OAllPointProjections(lp, feet);
  if (n == 0) {
    // The pencil lost every foot (a nearly tangent member): the nearest point
    // is searched directly on the parameter angle.
    GmDPoint f = pe::NearestOnLocalEllipse(major, minor, GmDPoint(lp));
    o1 = RndPt(f);
    return 1;
  }
  int best = 0;
  double bd = GmDPoint(lp).Distance(GmDPoint(feet[0]));
  for (int i = 1; i < n; ++i) {
    double d = GmDPoint(lp).Distance(GmDPoint(feet[i]));
    // On equal distances the later foot becomes the first answer.
    if (d <= bd) {
      bd = d;
      best = i;
    }
  }
  o1 = feet[best];
  // Looks for a different foot equally near, as for a point on the major axis close to the centre:
  // radii 200 and 100 with (30, 0) give (40, 98) and (40, -98). With a single answer o2 is not
  // written.
  for (int i = 0; i < n; ++i) {
    if (feet[i] == feet[best]) continue;
    if (std::fabs(GmDPoint(lp).Distance(GmDPoint(feet[i])) - bd) < kEps) {
      o2 = feet[i];
      return 2;
    }
  }
  return 1;
}

int PEEllipse::PointProjection(const GmPoint& p, GmPoint& o1, GmPoint& o2) const {
  if (!Valid()) return 0;
  int n = OPointProjection(ToLocal(p), o1, o2);
  if (n >= 1) o1 = FromLocal(o1);
  if (n >= 2) o2 = FromLocal(o2);
  return n;
}

double PEEllipse::DistToPoint(const GmPoint& p, bool wantNearest, GmPoint* nearest) const {
  GmPoint o1, o2;
  int n = PointProjection(p, o1, o2);
  // Without a foot, as for an ellipse that is not Valid, the distance is taken to the centre.
  if (n == 0) o1 = centre;
  double d = GmDPoint(p).Distance(GmDPoint(o1));
  // The result is negative inside. Two equally near feet can only occur inside a convex curve, so
  // they settle the sign alone. Points within 1 of the outline otherwise count as on it and stay
  // positive.
  if (n == 2 || PointInEllipse(p, 1.0) == SideInside) d = -d;
  if (wantNearest && nearest) *nearest = o1;
  return d;
}

double PEEllipse::DistToCircle(const PECircle& circle, GmPoint& onE, GmPoint& onC) const {
  GmPoint c = circle.GetCenter();
  GmPoint feet[kMaxFeet];
  int n = AllPointProjections(c, feet);
  bool have = false;
  double best = 0.0;
  for (int i = 0; i < n; ++i) {
    PESeg s(feet[i].x, feet[i].y, c.x, c.y);
    // The line from a foot through the circle's centre meets the circle on both sides, hence both
    // signs of the radius. If no foot was found, the result is 0 and the two points are left as
    // they were.
    for (double r : {double(circle.GetRadius()), -double(circle.GetRadius())}) {
      GmPoint cand = RndPt(s.ExtendedSegPt(r));
      double d = GmDPoint(feet[i]).Distance(GmDPoint(cand));
      if (!have || d < best) {
        have = true;
        best = d;
        onE = feet[i];
        onC = cand;
      }
    }
  }
  return best;
}

// ---- intersections --------------------------------------------------------------

int PEEllipse::IntersectSeg(const PESeg& seg, GmPoint pts[2], double pars[2], double segPars[2]) const {
  if (!ApproxBounds().Overlaps(seg.ApproxBounds()) || !Valid()) return 0;
  GmDPoint p0 = GmDPoint(seg.GetEndLoc(PESeg::Start)) - GmDPoint(centre);
  GmDPoint p1 = GmDPoint(seg.GetEndLoc(PESeg::End)) - GmDPoint(centre);
  p0.Rotate(-majorAngle);
  p1.Rotate(-majorAngle);
  GmDPoint d = p1 - p0;
  double a2 = double(major) * major, b2 = double(minor) * minor;
  // Putting p0 + r * d into the ellipse equation gives a quadratic, stored with the constant term
  // first. Radii 200 and 100 with a local segment from (0, 0) to (400, 0) give -1, 0, 4 and r =
  // 0.5 or -0.5; only 0.5 lies on the segment.
  double k[3] = {p0.x * p0.x / a2 + p0.y * p0.y / b2 - 1.0, 2.0 * (p0.x * d.x / a2 + p0.y * d.y / b2),
                 d.x * d.x / a2 + d.y * d.y / b2};
  double r[2];
  int m = SolveQuadratic(k, r);
  int n = 0;
  for (int i = 0; i < m; ++i) {
    if (r[i] < 0.0 || r[i] > 1.0) continue;
    segPars[n] = r[i];
    pts[n] = seg.Evaluate(r[i]);
    pars[n] = PointInvert(pts[n]);
    ++n;
  }
  return n;
}

// Reports the crossings and also the pencil's lines. lines needs room for six, two for each of up
// to three roots. Repeated points stay in; the overload with parameters drops them.
int PEEllipse::IntersectEllipse(const PEEllipse& other, GmPoint pts[], PESeg lines[], int& lineCount) const {
  lineCount = 0;
  if (!Valid() || !other.Valid()) return 0;
  // Worked about this ellipse's centre, which keeps the coefficients small.
  PEEllipse me(*this), ot(other);
  me.centre = GmPoint(0, 0);
  ot.centre = other.centre - centre;
  PEConic g, e;
  g.FromEllipse(me);
  e.FromEllipse(ot);
  GmDPoint xs[kMaxFeet];
  PESeg localLines[6];
  int nx = PencilCrossings(me, g, e, true, double(minor), xs, kMaxFeet, localLines, &lineCount, 6);
  for (int i = 0; i < lineCount; ++i) {
    localLines[i].Move(centre);
    lines[i] = localLines[i];
  }
  GmMatrix otherToCir = ot.EllToCirXform();
  PECircle otherCircle(GmPoint(0, 0), ot.major, zem_CKW);
  int n = 0;
  for (int i = 0; i < nx; ++i) {
    // The crossings were computed on this ellipse only, so each must also be checked against the
    // other one. The test runs in the other's circle frame, where distance to the curve is simple
    // to measure.
    if (std::fabs(otherCircle.DistToDPoint(otherToCir.Transform(xs[i]))) >= kAcceptOnOther) continue;
    pts[n++] = RndPt(xs[i]) + centre;
  }
  return n;
}

int PEEllipse::IntersectEllipse(const PEEllipse& other, GmPoint pts[], double pars[], double otherPars[]) const {
  if (!ApproxBounds().Overlaps(other.ApproxBounds())) return 0;
  GmPoint found[kMaxFeet];
  PESeg lines[6];
  int lc = 0;
  int m = IntersectEllipse(other, found, lines, lc);
  int n = 0;
  for (int i = 0; i < m; ++i) {
    bool seen = false;
    // Equality on the rounded points is enough here, since the same crossing reached through
    // different lines usually rounds alike.
    for (int j = 0; j < n; ++j) seen = seen || pts[j] == found[i];
    if (seen) continue;
    pts[n] = found[i];
    pars[n] = PointInvert(found[i]);
    otherPars[n] = other.PointInvert(found[i]);
    ++n;
  }
  return n;
}

int PEEllipse::IntersectCircle(const PECircle& circle, GmPoint pts[], double pars[], double otherPars[]) const {
  if (!ApproxBounds().Overlaps(circle.ApproxBounds())) return 0;
  // A circle passes as an ellipse with equal radii and major angle 0, so otherPars are plain
  // angles in degrees from the x axis.
  PEEllipse c(circle.GetCenter(), circle.GetRadius(), circle.GetRadius(), 0.0, zem_CKW);
  return IntersectEllipse(c, pts, pars, otherPars);
}

// ---- snap points, measures, text ---------------------------------------------------

bool PEEllipse::GetTangentPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const {
  // The walk runs over chords, not the true curve, so snap results are only as close as the snap
  // tolerance allows.
  PEGeom* s = Sectorize(kPeEllipseSnapTol);
  if (!s) return false;
  PEList pieces;
  s->MakeEdges(pieces);
  delete s;
  return pe::SnapWalkTangent(pieces, from, pick, out, second);
}

bool PEEllipse::GetPerpendicularPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out,
                                      GmPoint* second) const {
  PEGeom* s = Sectorize(kPeEllipseSnapTol);
  if (!s) return false;
  PEList pieces;
  s->MakeEdges(pieces);
  delete s;
  return pe::SnapWalkPerpendicular(pieces, from, pick, out, second);
}

bool PEEllipse::GetNearestPoint(const GmPoint& from, const GmPoint&, GmPoint& out, GmPoint* second) const {
  return GetPerpendicularPoint(from, from, out, second);
}

bool PEEllipse::GetCenterPoint(const GmPoint& from, const GmPoint&, GmPoint& out, GmPoint* second) const {
  out = centre;
  // second is the offset from centre to from, turned a quarter turn clockwise about the centre:
  // centre (100, 100) and from (150, 100) give (100, 50).
  if (second) *second = GmPoint(centre.x + from.y - centre.y, centre.y - from.x + centre.x);
  return true;
}

bool PEEllipse::GetCenterPoint(GmPoint& out) const {
  out = centre;
  return true;
}

double PEEllipse::GetLength() const { return PEGeom::GetLength(); }

// Measures the chord polygon, which is inscribed, so the length approaches the true perimeter from
// below as tol shrinks.
double PEEllipse::GetLength(double tol) const {
  PEGeom* s = Sectorize(tol);
  if (!s) return 0.0;
  double len = static_cast<PELine*>(s)->PELine::GetLength();
  delete s;
  return len;
}

double PEEllipse::GetArea() const { return 3.141592653589793 * major * minor; }

bool PEEllipse::Contains(const GmPoint& p, double tol) const { return PointInEllipse(p, tol) != SideOutside; }

void PEEllipse::Dump(std::ostream& os, int indent) const {
  for (int i = 0; i < indent; ++i) os << '\t';
  os << "( Center=";
  centre.Dump(os, 0);
  os << " MajorRadius=" << major << " MinorRadius=" << minor << " MajorAngle=" << majorAngle
     << " Dir=" << int(dir) << ")\n";
}

// The order of the entries must match ReadContents, which asks for them one after another. The
// direction is not stored.
void PEEllipse::SaveContents(std::ostream& os, int indent) const {
  SavePoint(os, "CENTER", centre, indent);
  SaveValue(os, "MAJORRADIUS", major, indent);
  SaveValue(os, "MINORRADIUS", minor, indent);
  SaveDouble(os, "MAJORANGLE", majorAngle, indent);
  SaveValue(os, "ISFILLED", 1, indent);
}

// Values are read into locals first, so a failed read leaves the ellipse unchanged. The ISFILLED
// entry must be present, but its value is not used.
bool PEEllipse::ReadContents(std::istream& is) {
  GmPoint c;
  long a = 0, b = 0, filled = 0;
  double ang = 0.0;
  if (!ReadNamedPoint(is, "CENTER", c) || !ReadNamedValue(is, "MAJORRADIUS", a) ||
      !ReadNamedValue(is, "MINORRADIUS", b) || !ReadNamedDouble(is, "MAJORANGLE", ang) ||
      !ReadNamedValue(is, "ISFILLED", filled))
    return false;
  if (a <= 0 || b <= 0) return false;  // damaged: no ellipse has such radii
  centre = c;
  major = static_cast<int32_t>(a);
  minor = static_cast<int32_t>(b);
  majorAngle = ang;
  dir = zem_CKW;
  return true;
}
