// PERect: the filled, possibly rotated rectangle, kept as a centre and two
// corner offsets. Point and distance queries work in the rectangle's own
// axis-aligned frame; growing makes square, rounded or chamfered corners.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>

#include "pe_line.h"
#include "pe_util.h"

using namespace pe;

// The rectangle is stored as a centre plus offsets to the upper right and lower right corners.
// Sums are taken in 64 bits so large coordinates do not overflow. Halving truncates: a box from 0
// to 5 gives centre 2 and offset 2.
void PERect::Init(const GmBbox& box) {
  int64_t l = box.Left(), r = box.Right(), b = box.Bottom(), t = box.Top();
  centre = GmPoint(static_cast<int32_t>((l + r) / 2), static_cast<int32_t>((b + t) / 2));
  firstCorner = GmPoint(static_cast<int32_t>((r - l) / 2), static_cast<int32_t>((t - b) / 2));
  // Dividing by -2 truncates toward zero as well, so the two y offsets are exact opposites: a
  // height of 5 gives 2 and -2.
  secondCorner = GmPoint(static_cast<int32_t>((r - l) / 2), static_cast<int32_t>((t - b) / -2));
}

PERect PERect::FromCorners(const GmPoint& a, const GmPoint& b) { return PERect(GmBbox(a, b)); }

PEGeom* PERect::Copy() const { return new PERect(*this); }

// The direction comes from the order of the two stored corners as seen from the centre, which is
// why Reverse only has to swap them.
zem_CLOCKDIR PERect::GetDir() const { return CalcDir(GmPoint(0, 0), firstCorner, secondCorner); }

// The other two corners are the negated offsets. Centre (10,10) with offsets (4,3) and (4,-3)
// gives (14,13), (14,7), (6,7), (6,13), so neighbours in the array are neighbours on the outline.
void PERect::GetPointList(GmPoint pts[4]) const {
  pts[0] = centre + firstCorner;
  pts[1] = centre + secondCorner;
  pts[2] = centre - firstCorner;
  pts[3] = centre - secondCorner;
}

GmBbox PERect::ApproxBounds() const { return Bounds(); }

GmBbox PERect::Bounds() const {
  GmPoint p[4];
  GetPointList(p);
  GmBbox b(p[0], p[1]);
  b.Adjust(p[2]);
  b.Adjust(p[3]);
  return b;
}

GmBbox PERect::Extremes(GmPoint& left, GmPoint& top, GmPoint& right, GmPoint& bottom) const {
  GmPoint p[5];
  GetPointList(p);
  p[4] = p[0];
  PELine line(p, 5);
  return line.Extremes(left, top, right, bottom);
}

// Equal x covers an upright rectangle and equal y one turned by a quarter, for example offsets
// (-3,4) and (3,4).
int PERect::AxisAligned() const { return (firstCorner.x == secondCorner.x || firstCorner.y == secondCorner.y) ? 1 : 0; }

long PERect::RectWidth() const {
  if (AxisAligned()) return std::labs(2L * firstCorner.x);
  // The sum of the offsets is twice the vector to the middle of the side joining the two corners,
  // hence the full width: (4,3) + (4,-3) has length 8. The height uses their difference, which is
  // that side itself.
  return Trn((GmDPoint(firstCorner) + GmDPoint(secondCorner)).Norm());
}

long PERect::RectHeight() const {
  if (AxisAligned()) return std::labs(2L * firstCorner.y);
  return Trn(std::fabs((GmDPoint(firstCorner) - GmDPoint(secondCorner)).Norm()));
}

// This is the direction from the centre to the middle of the side between the two corners.
// Swapping the corners leaves it unchanged.
double PERect::GetAngle() const {
  GmDPoint m = (GmDPoint(firstCorner) + GmDPoint(secondCorner));
  return std::atan2(m.y / 2, m.x / 2) * GmRadToDeg;
}

// Keeps the centre but drops both the rotation and the original direction, since the first corner
// is placed above the second. It is meant to be queried with points that went through
// ToAlignedFrame.
PERect PERect::AlignedRect() const {
  long w = RectWidth(), h = RectHeight();
  return PERect(centre, GmPoint(static_cast<int32_t>(w / 2), static_cast<int32_t>(h / 2)),
                GmPoint(static_cast<int32_t>(w / 2), static_cast<int32_t>(-h / 2)));
}

GmPoint PERect::ToAlignedFrame(const GmPoint& p) const {
  GmPoint v = p - centre;
  v.Rotate(-GetAngle());
  return v + centre;
}

// The tolerance makes a band on both sides of the outline. For a span of 0 to 10 and a tolerance
// of 1, x = 12 is outside, 11 and 9 are on the edge, and 8 is inside, given a y well within range.
PEGeom::Side PERect::OPointInRect(const GmPoint& p, double tol) const {
  GmBbox b = Bounds();
  double L = b.Left(), R = b.Right(), B = b.Bottom(), T = b.Top();
  if (p.x < L - tol || p.x > R + tol || p.y < B - tol || p.y > T + tol) return SideOutside;
  if (L + tol < p.x && p.x < R - tol && B + tol < p.y && p.y < T - tol) return SideInside;
  return SideOn;
}

PEGeom::Side PERect::PointInRect(const GmPoint& p, double tol) const {
  if (AxisAligned()) return OPointInRect(p, tol);
  return AlignedRect().OPointInRect(ToAlignedFrame(p), tol);
}

bool PERect::Contains(const GmPoint& p, double tol) const { return PointInRect(p, tol) != SideOutside; }

// When a nearest point is delivered the result is signed: positive outside, zero on the outline
// and negative inside, where its size is the depth below the closest side.
double PERect::ODistToPoint(const GmPoint& p, bool wantNearest, GmPoint* nearest) const {
  GmBbox b = Bounds();
  if (!wantNearest || !nearest) return b.Distance(p);
  int32_t L = b.Left(), R = b.Right(), B = b.Bottom(), T = b.Top();
  auto corner = [&](const GmPoint& c) {
    *nearest = c;
    return p.Distance(c);
  };
  if (p.x < L) {
    if (p.y < B) return corner(GmPoint(L, B));
    if (p.y > T) return corner(GmPoint(L, T));
    *nearest = GmPoint(L, p.y);
    return double(L) - p.x;
  }
  if (p.x > R) {
    if (p.y < B) return corner(GmPoint(R, B));
    if (p.y > T) return corner(GmPoint(R, T));
    *nearest = GmPoint(R, p.y);
    return double(p.x) - R;
  }
  if (p.y < B) {
    *nearest = GmPoint(p.x, B);
    return double(B) - p.y;
  }
  if (p.y > T) {
    *nearest = GmPoint(p.x, T);
    return double(p.y) - T;
  }
  // Here the point is inside or on the outline, so all four differences are zero or negative and
  // the largest marks the closest side. In a box of 0 to 10, (2,5) gives -2 and (0,5). Ties keep
  // the side tested first.
  double best = double(L) - p.x;
  *nearest = GmPoint(L, p.y);
  if (double(p.x) - R > best) {
    best = double(p.x) - R;
    *nearest = GmPoint(R, p.y);
  }
  if (double(B) - p.y > best) {
    best = double(B) - p.y;
    *nearest = GmPoint(p.x, B);
  }
  if (double(p.y) - T > best) {
    best = double(p.y) - T;
    *nearest = GmPoint(p.x, T);
  }
  return best;
}

double PERect::DistToPoint(const GmPoint& p, bool wantNearest, GmPoint* nearest) const {
  if (AxisAligned()) return ODistToPoint(p, wantNearest, nearest);
  GmPoint q;
  double d = AlignedRect().ODistToPoint(ToAlignedFrame(p), wantNearest, &q);
  if (wantNearest && nearest) {
    // The nearest point was found in the aligned frame, so it is turned back about the centre
    // before it is handed out.
    GmPoint v = q - centre;
    v.Rotate(GetAngle());
    *nearest = v + centre;
  }
  return d;
}

PEGeom* PERect::Transform(const GmMatrix& m) const { return TransformByParts(*this, m); }

void PERect::Move(const GmPoint& offset) { centre.Move(offset); }

void PERect::Rotate(double deg) {
  // The corners are taken as absolute points before the centre moves. Each is turned in floating
  // point, rounded once and made relative to the rounded centre, so centre plus offset is exactly
  // the rounded corner.
  GmDPoint c1 = GmDPoint(centre + firstCorner), c2 = GmDPoint(centre + secondCorner);
  centre.Rotate(deg);
  c1.Rotate(deg);
  c2.Rotate(deg);
  firstCorner = RndPt(c1) - centre;
  secondCorner = RndPt(c2) - centre;
}

void PERect::Mirror(const GmPoint& p, zem_AXIS axis) {
  GmDPoint c1 = GmDPoint(centre + firstCorner), c2 = GmDPoint(centre + secondCorner);
  centre.Mirror(p, axis);
  c1.Mirror(GmDPoint(p), axis);
  c2.Mirror(GmDPoint(p), axis);
  // Mirroring reverses the turning direction; storing the corners crosswise restores it.
  firstCorner = RndPt(c2) - centre;
  secondCorner = RndPt(c1) - centre;
}

void PERect::Scale(double factor) {
  centre.Scale(factor, factor);
  firstCorner.Scale(factor, factor);
  secondCorner.Scale(factor, factor);
}

PEGeom* PERect::Scale(double sx, double sy) const {
  // Unequal factors would skew a rotated rectangle so that two offsets could no longer describe
  // it, so the work goes to a closed polygon.
  if (std::fabs(sx - sy) >= kEps) {
    GmPoint p[5];
    GetPointList(p);
    p[4] = p[0];
    PEPoly tmp(p, 5);
    return tmp.Scale(sx, sy);
  }
  PERect* r = new PERect(*this);
  if (!r) return nullptr;
  r->centre.Scale(sx, sy);
  r->firstCorner.Scale(sx, sy);
  r->secondCorner.Scale(sx, sy);
  return r;
}

void PERect::Reverse() { std::swap(firstCorner, secondCorner); }

bool PERect::Valid() const { return centre != firstCorner && centre != secondCorner && firstCorner != secondCorner; }

void PERect::Cleanup() {
  if (Valid()) return;
  GmBbox b = Bounds();
  b.Inflate(1);
  Init(b);
}

PEGeom* PERect::Sectorize(double) const { return Copy(); }

int PERect::MakeEdges(PEList& out) const { return MakeMonotoneEdges(out); }

int PERect::MakeMonotoneEdges(PEList& out) const {
  GmPoint p[4];
  GetPointList(p);
  int n = 0;
  for (int i = 0; i < 4; ++i) {
    const GmPoint& a = p[i];
    const GmPoint& b = p[(i + 1) % 4];
    if (PESeg* s = new PESeg(a.x, a.y, b.x, b.y)) {
      out.Add(s);
      ++n;
    }
  }
  return n;
}

// A positive distance moves each side to the left of its travel, which grows a clockwise rectangle
// and shrinks a counter-clockwise one.
int PERect::Offset(double d, CornerStyle_T corner, PEList& out) const {
  long w = RectWidth(), h = RectHeight();
  bool cw = GetDir() == zem_CKW;
  if (cw ? (w + d <= 0 || h + d <= 0) : (w - d <= 0 || h - d <= 0)) return 0;
  bool shrinking = cw ? d < 0 : d > 0;
  // Shrinking keeps sharp corners whatever style was asked for. The sign is normalised here
  // because OversizeSquare takes a positive distance as growth in either direction.
  if (corner == CornerSquare || shrinking) return OversizeSquare(cw ? d : -d, out);
  if (corner == CornerRound) return OversizeRounded(d, out);
  return OversizeChamfered(d, out);
}

int PERect::OversizeSquare(double d, PEList& out) const {
  double a = GetAngle();
  bool turn = std::fabs(a) >= kEps;
  // Turns an offset into the aligned frame, pushes both coordinates away from the centre and turns
  // it back. With a distance of 2, (4,3) becomes (6,5), so an 8 by 6 rectangle becomes 12 by 10.
  auto grow = [&](const GmPoint& off) {
    GmDPoint v(off);
    if (turn) v.Rotate(-a);
    v.x += v.x > 0 ? d : -d;
    v.y += v.y > 0 ? d : -d;
    if (turn) v.Rotate(a);
    return RndPt(v);
  };
  PERect* r = new PERect(centre, grow(firstCorner), grow(secondCorner));
  if (!r) return 0;
  out.Add(r);
  return 1;
}

// Fills c with the closed corner list and P[k], Q[k] with the shifted ends of side k. Growing
// leaves a gap at each corner, from Q[k] to the start of the next side, which the caller fills
// with an arc or a cut.
void PERect::OffsetSides(double d, GmPoint c[5], GmPoint P[4], GmPoint Q[4]) const {
  GetPointList(c);
  c[4] = c[0];
  for (int k = 0; k < 4; ++k) {
    GmDPoint a, b;
    PESeg(c[k].x, c[k].y, c[k + 1].x, c[k + 1].y).OffsetEnds(d, a, b);
    P[k] = RndPt(a);
    Q[k] = RndPt(b);
  }
}

int PERect::OversizeRounded(double d, PEList& out) const {
  GmPoint c[5], P[4], Q[4];
  OffsetSides(d, c, P, Q);
  PEPoly* poly = new PEPoly;
  if (!poly) return 0;
  // A counter-clockwise rectangle grows by a negative distance: its corner
  // arcs turn its own way and their radius is the distance's magnitude.
  zem_CLOCKDIR dir = GetDir();
  long radius = std::labs(static_cast<long>(Trn(d)));
  // Each pass adds a side and then the arc about the original corner where it ends; the last arc
  // returns to P[0] and closes the outline.
  for (int k = 0; k < 4; ++k) {
    poly->AddSeg(PESeg(P[k].x, P[k].y, Q[k].x, Q[k].y));
    poly->AddSeg(PEArc(c[k + 1], radius, Q[k], P[(k + 1) % 4], dir));
  }
  out.Add(poly);
  return 1;
}

int PERect::OversizeChamfered(double d, PEList& out) const {
  GmPoint c[5], P[4], Q[4];
  OffsetSides(d, c, P, Q);
  GmLCoord side[4];
  for (int k = 0; k < 4; ++k) side[k] = GmLCoord(GmDPoint(P[k]), GmDPoint(Q[k]));
  GmLCoord lines[8];
  for (int k = 0; k < 4; ++k) {
    const GmPoint& corner = c[k + 1];
    GmDPoint ix;
    side[k].Intersect(side[(k + 1) % 4], ix);
    GmPoint I = RndPt(ix);
    // The cut lies |d| from the corner toward I, whichever way the
    // rectangle runs.
    GmDPoint M = PESeg(I.x, I.y, corner.x, corner.y).ExtendedSegPt(-std::fabs(d));
    // Sides and cuts alternate, so each line meets the next one in the array at a vertex of the
    // eight-sided outline.
    lines[2 * k] = side[k];
    lines[2 * k + 1] = GmLCoord(GmDPoint(corner), GmDPoint(I)).NormalThrough(M);
  }
  GmPoint pts[9];
  for (int i = 0; i < 8; ++i) {
    GmDPoint x;
    lines[i].Intersect(lines[(i + 1) % 8], x);
    pts[i] = RndPt(x);
  }
  pts[8] = pts[0];
  PEPoly* poly = new PEPoly;
  if (!poly) return 0;
  for (const GmPoint& p : pts) poly->AddVertex(p, GmVertex::VtxPlain);
  out.Add(poly);
  return 1;
}

int PERect::MakePoly(long width, CornerStyle_T corner, EndCapStyle_T, PEList& out) const {
  long w = EvenWidth(width);
  double h = double(w / 2);
  PERect cw(*this);
  // Clockwise order is forced so that +h below gives the outer outline and -h the inner one.
  if (cw.GetDir() == zem_CCW) cw.Reverse();
  PEList outer;
  if (cw.Offset(h, corner, outer) == 0) return 0;
  PEGeom* g = outer.Yank();
  PEPoly* poly;
  // Offset answers square corners with a rectangle and the other styles with a polygon, so a
  // rectangle is converted and then freed.
  if (g->GetGeomType() == PE_RECT) {
    poly = new PEPoly(*static_cast<PERect*>(g));
    delete g;
  } else {
    poly = static_cast<PEPoly*>(g);
  }
  if (!poly) return 0;
  PEList inner;
  // When no inner outline comes back, the stroke is left solid, without a void.
  if (cw.Offset(-h, corner, inner) > 0) {
    PEGeom* v = inner.Yank();
    // The polygon takes over the void only when AddVoid accepts it; otherwise it must be deleted
    // here.
    if (!poly->AddVoid(v)) delete v;
  }
  out.Add(poly);
  return 1;
}

// Builds the four sides as temporaries, puts the query to each and lets SnapPick choose among the
// answers by the pick point.
template <class Query>
bool PERect::SnapOverEdges(const GmPoint& pick, GmPoint& out, GmPoint* second, Query q) const {
  PEList edges;
  MakeEdges(edges);
  SnapPick best;
  for (const PEGeom* g = edges.GetFirst(); g; g = g->GetNext()) {
    GmPoint r, s;
    if (q(static_cast<const PESeg*>(g), r, s)) best.Offer(pick, r, s);
  }
  return best.Write(out, second);
}

#define PE_RECT_SNAP(Name)                                                                     \
  bool PERect::Name(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second)   \
      const {                                                                                  \
    return SnapOverEdges(pick, out, second, [&](const PESeg* s, GmPoint& r, GmPoint& sec) {    \
      return s->Name(from, pick, r, &sec);                                                     \
    });                                                                                        \
  }
PE_RECT_SNAP(GetEndPoint)
PE_RECT_SNAP(GetVertexPoint)
PE_RECT_SNAP(GetSegMidPoint)
PE_RECT_SNAP(GetTangentPoint)
PE_RECT_SNAP(GetNearestPoint)
PE_RECT_SNAP(GetCenterPoint)
PE_RECT_SNAP(GetPerpendicularPoint)
#undef PE_RECT_SNAP

bool PERect::GetCenterPoint(GmPoint& out) const {
  out = centre;
  return true;
}

double PERect::GetLength() const {
  GmPoint p[4];
  GetPointList(p);
  double s = 0.0;
  for (int i = 0; i < 4; ++i) s += GmDPoint(p[i]).Distance(GmDPoint(p[(i + 1) % 4]));
  return s;
}

double PERect::GetArea() const {
  GmPoint p[4];
  GetPointList(p);
  return GmDPoint(p[1]).Distance(GmDPoint(p[2])) * GmDPoint(p[0]).Distance(GmDPoint(p[1]));
}

void PERect::Dump(std::ostream& os, int indent) const {
  Indent(os, indent);
  os << "( Center=";
  centre.Dump(os, 0);
  os << " FirstCorner=";
  firstCorner.Dump(os, 0);
  os << " SecondCorner=";
  secondCorner.Dump(os, 0);
  os << ")\n";
}

void PERect::OffsetsOfSavedForm(const GmPoint& offset, double angle, GmPoint& first, GmPoint& second) {
  // One offset is enough to save, because in the aligned frame the second corner is the first with
  // its y negated. Saving and reading both come through here and so round alike.
  PERect r(GmPoint(0, 0), offset, GmPoint(offset.x, -offset.y));
  r.Rotate(angle);
  first = r.firstCorner;
  second = r.secondCorner;
}

// The form computed from the offsets turns them back by the angle and
// rounds; reading turns that again and rounds, which need not land on the
// offsets it started from, and the angle is written to six digits only. A
// rectangle read from text therefore saves in the form it was read in while
// that form still gives its offsets, so that its text reads back the same.
void PERect::SaveContents(std::ostream& os, int indent) const {
  GmPoint offset;
  double a = 0.0;
  GmPoint first, second;
  if (hasReadForm) OffsetsOfSavedForm(readOffset, readAngle, first, second);
  // The form that was read still matches after a Move, which leaves the offsets alone, but not
  // once a rotation has changed them.
  if (hasReadForm && first == firstCorner && second == secondCorner) {
    offset = readOffset;
    a = readAngle;
  } else {
    a = GetAngle();
    PERect tmp(GmPoint(0, 0), firstCorner, secondCorner);
    tmp.Rotate(-a);
    offset = tmp.firstCorner;
  }
  SavePoint(os, "CENTER", centre, indent);
  SavePoint(os, "OFFSET", offset, indent);
  SaveDouble(os, "ANGLE", a, indent);
  SaveValue(os, "ISFILLED", 1, indent);
}

bool PERect::ReadContents(std::istream& is) {
  GmPoint c, off;
  double a = 0.0;
  long filled = 0;
  if (!ReadNamedPoint(is, "CENTER", c) || !ReadNamedPoint(is, "OFFSET", off) || !ReadNamedDouble(is, "ANGLE", a) ||
      !ReadNamedValue(is, "ISFILLED", filled))
    return false;
  // Members are assigned only after all four fields were read, so a failed read leaves the
  // rectangle as it was. ISFILLED must be present, but its value is not used.
  centre = c;
  OffsetsOfSavedForm(off, a, firstCorner, secondCorner);
  readOffset = off;
  readAngle = a;
  hasReadForm = true;
  return true;
}
