// PEPoly: a clockwise outline with counter-clockwise voids. Point in polygon
// by ray crossing, winding direction, area and length, offsets with their
// loop cleanup, booleans, and the saved text of polygons.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <istream>
#include <ostream>

#include "pe_curves.h"
#include "pe_line.h"
#include "pe_polygraf.h"
#include "pe_util.h"

using namespace pe;

namespace {

// Polygons are measured on their sectorized form with this chord tolerance.
constexpr double kMeasureTol = 100.0;

}  // namespace

PEPoly::PEPoly(const GmPoint* pts, int n) : PELine(pts, n) {
  if (PELine::GetDir() == zem_CCW) PELine::Reverse();
}

PEPoly::PEPoly(const GmVertex* vtxs, int n) : PELine(vtxs, n) {
  if (PELine::GetDir() == zem_CCW) PELine::Reverse();
}

PEPoly::PEPoly(const PELine& line) : PELine(line) {
  if (PELine::GetDir() == zem_CCW) PELine::Reverse();
}

PEPoly::PEPoly(const PERect& r) : PELine(r) {}
PEPoly::PEPoly(const PECircle& c) : PELine(c) {}
PEPoly::PEPoly(const PEEllipse& e) : PELine(e) {}

PEPoly::PEPoly(const PEPoly& o) : PELine(static_cast<const PELine&>(o)) {
  if (o.voids) voids = static_cast<PEList*>(o.voids->Copy());
}

PEPoly::~PEPoly() { DeleteVoids(); }

void PEPoly::DeleteVoids() {
  delete voids;
  voids = nullptr;
}

int PEPoly::AddVoid(PEGeom* g) {
  if (!g || !g->IsClosed()) return 0;
  if (!voids) voids = new PEList;
  if (!voids) return 0;
  if (g->GetDir() == zem_CKW) g->Reverse();
  voids->Add(g);
  return 1;
}

PELine* PEPoly::Outline() const { return new PELine(static_cast<const PELine&>(*this)); }

PELine* PEPoly::VoidToLine(const PEGeom* g) const {
  PEList edges;
  if (g->MakeEdges(edges) == 0) return nullptr;
  return new PELine(edges);
}

// ---- point in polygon ----------------------------------------------------------------

namespace {

// A piece remembered where a loop meets the ray at a vertex.
struct RayJoint {
  bool set = false;
  GmPoint s, e;    // the piece's ends
  GmDPoint tan;    // its tangent at the joint
};

// The pending piece ends on the ray and the next one starts there: they make
// one crossing when both pass the ray in the same vertical direction.
bool SameVerticalPass(const RayJoint& a, const RayJoint& b) {
  if ((a.tan.y < -1.0 && b.tan.y < -1.0) || (a.tan.y > 1.0 && b.tan.y > 1.0)) return true;
  int64_t da = int64_t(a.s.y) - a.e.y, db = int64_t(b.s.y) - b.e.y;
  if (da == 0 || db == 0) return false;
  return (da < 0) == (db < 0);
}

// How the walk of a loop of straight pieces ended.
enum class StraightWalk { Counted, On, Curved };

// The crossings of the ray from p to the right with a loop whose pieces are
// all straight, walked over its vertices as the piece walk of PointInPoly
// takes them (the same tests in the same order, without making the pieces);
// they are added to crossings when the walk is Counted. A piece whose box,
// grown by three tolerances and two units, misses p is not asked whether p
// lies on it: it cannot. Curved when a vertex starts a curve: the caller
// walks the loop by its pieces instead.
StraightWalk StraightLoopCrossings(const PELine* loop, const GmPoint& p, double tol, int& crossings) {
  if (loop->GetCurvePointCount() != 0) return StraightWalk::Curved;
  const PEGeom* g = loop->GetFirst();
  if (!g || !g->GetNext()) return StraightWalk::Counted;
  // a whole number of units not below the margin, for integer tests
  const double margin = 3.0 * tol + 2.0;
  const int64_t m = margin < 1e15 ? int64_t(std::ceil(margin)) : int64_t(1) << 50;
  int count = 0;
  RayJoint pending, firstJoint;
  bool stillFirst = true;
  GmPoint S = static_cast<const PEVertex*>(g)->GetLoc();
  for (g = g->GetNext(); g; g = g->GetNext()) {
    const PEVertex* v = static_cast<const PEVertex*>(g);
    if (v->GetType() != GmVertex::VtxPlain) return StraightWalk::Curved;
    const GmPoint E = v->GetLoc();
    const GmPoint from = S;
    S = E;
    const int64_t ys = int64_t(from.y) - p.y, ye = int64_t(E.y) - p.y;
    // wholly above or below the ray and too far from p to hold it: nothing
    // more to do for the piece (most pieces)
    if ((ys > m && ye > m) || (ys < -m && ye < -m)) {
      stillFirst = false;
      continue;
    }
    const int64_t xs = int64_t(from.x) - p.x, xe = int64_t(E.x) - p.x;
    const bool far = (xs > m && xe > m) || (xs < -m && xe < -m);
    if (!far && PESeg(from.x, from.y, E.x, E.y).PointOnSeg(p, tol) == 0) return StraightWalk::On;
    GmPoint hit[2];
    int n = 0;
    bool coincident = false;
    if (ys == 0 && ye == 0) {
      coincident = from.x > p.x || E.x > p.x;
      if (coincident) {
        hit[n++] = from;
        hit[n++] = E;
      }
    } else if ((ys <= 0 && ye >= 0) || (ys >= 0 && ye <= 0)) {
      double t = double(-ys) / double(ye - ys);
      double x = from.x + t * (double(E.x) - from.x);
      if (x == p.x) return StraightWalk::On;
      if (x > p.x) hit[n++] = ys == 0 ? from : ye == 0 ? E : GmPoint(Rnd(x), p.y);
    }
    bool isFirst = stillFirst;
    if (!coincident) stillFirst = false;
    if (n == 0) continue;
    const GmDPoint tan = GmDPoint(E) - GmDPoint(from);
    int skip = -1;
    auto nearestTo = [&](const GmPoint& q) {
      int k = 0;
      for (int i = 1; i < n; ++i)
        if (hit[i].SqrDistance(q) < hit[k].SqrDistance(q)) k = i;
      return k;
    };
    if (E == p) return StraightWalk::On;
    if (E.y == p.y && E.x > p.x) {
      if (!coincident) pending = RayJoint{true, from, E, tan};
      skip = nearestTo(E);
    } else if (from == p) {
      return StraightWalk::On;
    } else if (from.y == p.y && from.x > p.x) {
      RayJoint here{true, from, E, tan};
      if (isFirst)
        firstJoint = here;
      else if (pending.set && SameVerticalPass(pending, here))
        ++count;
      pending.set = false;
      skip = nearestTo(from);
    }
    if (coincident) continue;
    for (int i = 0; i < n; ++i) {
      if (i == skip) continue;
      if (hit[i] == p) return StraightWalk::On;
      if (std::fabs(tan.y) >= kEps) ++count;
    }
  }
  if (firstJoint.set && pending.set && SameVerticalPass(pending, firstJoint)) ++count;
  crossings += count;
  return StraightWalk::Counted;
}

}  // namespace

PEGeom::Side PEPoly::PointInPoly(const GmPoint& p, double tol) const {
  GmBbox box = ApproxBounds();
  if (!box.Contains(p)) return SideOutside;
  int32_t rayEnd = int64_t(box.Right()) + 1000 > kMaxCoord ? kMaxCoord : box.Right() + 1000;
  PESeg ray(p.x, p.y, rayEnd, p.y);
  auto atP = [&](const GmPoint& q) { return q == p; };
  auto onRayRight = [&](const GmPoint& q) { return q.y == p.y && q.x > p.x; };
  int crossings = 0;
  PELineScan loops(this);
  while (const PEGeom* loop = ++loops) {
    RayJoint pending, firstJoint;
    bool stillFirst = true;
    // The outline and line voids by their own pieces, other voids by edges.
    bool byPieces = loop->GetGeomType() == PE_LINE || loop->GetGeomType() == PE_POLY;
    if (byPieces) {
      const StraightWalk walk = StraightLoopCrossings(static_cast<const PELine*>(loop), p, tol, crossings);
      if (walk == StraightWalk::On) return SideOn;
      if (walk == StraightWalk::Counted) continue;
    }
    std::unique_ptr<PELineSegScan> scan(byPieces ? new PELineSegScan(static_cast<const PELine*>(loop))
                                                 : new PELineSegScan(loop));
    if (!scan) continue;
    while (PESeg* s = ++*scan) {
      if (s->PointOnSeg(p, tol) == 0) return SideOn;
      GmPoint S = s->GetEndLoc(PESeg::Start), E = s->GetEndLoc(PESeg::End);
      bool straight = s->GetGeomType() == PE_SEG;
      // Crossings of the piece with the ray: exact for a straight piece (the
      // one-unit tolerance of segment crossings would let a piece that stops
      // a unit short of the ray cross it), by the pair routines otherwise.
      GmPoint hit[SegXs::kMax];
      double hitPar[SegXs::kMax];
      int n = 0;
      bool coincident = false;
      if (straight) {
        int64_t ys = int64_t(S.y) - p.y, ye = int64_t(E.y) - p.y;
        if (ys == 0 && ye == 0) {
          coincident = S.x > p.x || E.x > p.x;
          if (coincident) {
            hit[n] = S;
            hitPar[n++] = 0.0;
            hit[n] = E;
            hitPar[n++] = 1.0;
          }
        } else if ((ys <= 0 && ye >= 0) || (ys >= 0 && ye <= 0)) {
          double t = double(-ys) / double(ye - ys);
          double x = S.x + t * (double(E.x) - S.x);
          if (x == p.x) return SideOn;
          if (x > p.x) {
            hit[n] = ys == 0 ? S : ye == 0 ? E : GmPoint(Rnd(x), p.y);
            hitPar[n++] = t;
          }
        }
      } else {
        SegXs xs;
        n = s->SegCrossings(&ray, xs);
        coincident = false;
        for (int i = 0; i < n; ++i) xs.GetXPt(SegXs::First, i, hit[i], hitPar[i]);
      }
      bool isFirst = stillFirst;
      if (!coincident) stillFirst = false;
      if (n == 0) continue;
      int skip = -1;  // the crossing taken by a joint, not counted again
      auto nearestTo = [&](const GmPoint& q) {
        int k = 0;
        for (int i = 1; i < n; ++i)
          if (hit[i].SqrDistance(q) < hit[k].SqrDistance(q)) k = i;
        return k;
      };
      if (atP(E)) return SideOn;
      if (onRayRight(E)) {
        if (!coincident) pending = RayJoint{true, S, E, s->EndTangent(PESeg::End)};
        skip = nearestTo(E);
      } else if (atP(S)) {
        return SideOn;
      } else if (onRayRight(S)) {
        RayJoint here{true, S, E, s->EndTangent(PESeg::Start)};
        if (isFirst)
          firstJoint = here;
        else if (pending.set && SameVerticalPass(pending, here))
          ++crossings;
        pending.set = false;
        skip = nearestTo(S);
      }
      if (coincident) continue;
      for (int i = 0; i < n; ++i) {
        if (i == skip) continue;
        if (atP(hit[i])) return SideOn;
        GmDPoint tan = s->GetTangent(hitPar[i]);
        if (std::fabs(tan.y) >= kEps)
          ++crossings;
        else if (n == 1 && s->GetGeomType() == PE_BEZIER && (int64_t(S.y) - p.y) * (int64_t(E.y) - p.y) < 0)
          ++crossings;
      }
    }
    if (firstJoint.set && pending.set && SameVerticalPass(pending, firstJoint)) ++crossings;
  }
  return (crossings & 1) ? SideInside : SideOutside;
}

PEPoly::LinePolyRel PEPoly::LinePolyTest(const PELine& line, int mask, double tol) const {
  const PELine* l = &line;
  PEGeom* sect = nullptr;
  if (line.HasCurve()) {
    sect = line.Sectorize(tol);
    if (!sect) return RelOutside;
    l = static_cast<const PELine*>(sect);
  }
  int bits = 0;
  for (const PEGeom* g = l->GetFirst(); g; g = g->GetNext()) {
    switch (PointInPoly(static_cast<const PEVertex*>(g)->GetLoc(), tol)) {
      case SideInside: bits |= RelInside; break;
      case SideOn: bits |= RelOnBoundary; break;
      default: bits |= RelOutside; break;
    }
    if (bits & ~mask) break;
  }
  if ((bits & RelOutside) && (bits & RelInside)) bits |= RelOnBoundary;
  delete sect;
  return static_cast<LinePolyRel>(bits);
}

zem_CLOCKDIR PEPoly::ComputeDirection() const {
  PEList segs;
  {
    PELineSegScan scan(static_cast<const PELine*>(this));
    while (PESeg* s = ++scan) segs.Add(s->Copy());
  }
  if (segs.IsEmpty()) return zem_CKW;
  const PESeg* q = nullptr;
  for (const PEGeom* g = segs.GetFirst(); g; g = g->GetNext()) {
    auto* s = static_cast<const PESeg*>(g);
    if (!q || s->GetEndLoc(PESeg::End) < q->GetEndLoc(PESeg::End)) q = s;
  }
  const PESeg* r = static_cast<const PESeg*>(q->GetNext() ? q->GetNext() : segs.GetFirst());
  GmPoint P = q->GetEndLoc(PESeg::End), B = q->GetEndLoc(PESeg::Start), C = r->GetEndLoc(PESeg::End);
  if (B.y <= P.y && C.y >= P.y) return zem_CKW;
  if (B.y >= P.y && C.y <= P.y) return zem_CCW;
  GmDPoint tq = q->EndTangent(PESeg::End), tr = r->EndTangent(PESeg::Start);
  double d = tq.x * tr.y - tq.y * tr.x;
  if (std::fabs(d) >= kEps) return d < 0 ? zem_CKW : zem_CCW;
  PESeg* rq = static_cast<PESeg*>(q->Copy());
  double k1 = rq ? std::fabs(rq->EndCurvature(PESeg::Start)) : 0.0;
  if (rq) {
    rq->Reverse();
    k1 = std::fabs(rq->EndCurvature(PESeg::Start));
  }
  delete rq;
  double k2 = std::fabs(r->EndCurvature(PESeg::Start));
  return k2 < k1 ? zem_CKW : zem_CCW;
}

// ---- booleans and offsets ----------------------------------------------------------

int PEPoly::Intersect(const PEPoly* other, PEList& out) const { return RunBoolean(this, other, PolyGraf_Overlap, out); }
int PEPoly::Merge(const PEPoly* other, PEList& out) const { return RunBoolean(this, other, PolyGraf_Union, out); }
int PEPoly::Minus(const PEPoly* other, PEList& out) const { return RunBoolean(this, other, PolyGraf_Subtract, out); }
int PEPoly::SubtractFrom(const PEPoly* other, PEList& out) const {
  return RunBoolean(other, this, PolyGraf_Subtract, out);
}

int PEPoly::SmoothCorners(long radius, PEList& out) const {
  PEList tmp;
  Offset(-double(radius), CornerRound, tmp);
  return tmp.Offset(double(radius), CornerRound, out);
}

int PEPoly::OffsetCleanup(PEList& result) const {
  int mine = GetVoidCount() + 1;
  int theirs = 0;
  for (const PEGeom* g = result.GetFirst(); g; g = g->GetNext())
    theirs += (g->GetGeomType() == PE_POLY ? static_cast<const PEPoly*>(g)->GetVoidCount() : 0) + 1;
  if (theirs > mine && result.GetFirst()) {
    PEGeom* g = result.GetFirst()->GetNext();
    while (g) {
      PEGeom* nx = g->GetNext();
      GmPoint a, b;
      if (std::fabs(g->Distance(this, a, b)) < 5.0) delete result.Remove(g);
      g = nx;
    }
  }
  return static_cast<int>(result.Count());
}

int PEPoly::Offset(double d, CornerStyle_T corner, PEList& out) const {
  if (std::fabs(d) < kEps) {
    PEGeom* c = Copy();
    if (!c) return 0;
    out.Add(c);
    return 1;
  }
  PEList edges, connectors;
  if (OffsetEdges(d, corner, edges, &connectors) == 0 || edges.IsEmpty()) return 0;
  return MergeOffsetEdges(edges, connectors, out);
}

int PEPoly::MergeOffsetEdges(PEList& edges, PEList& connectors, PEList& out) const {
  PEList tmp;
  PolyGraf engine(nullptr);
  PolyGraf::Start();
  engine.MergeEdgesIntoPoly(&edges, &connectors, false, tmp);
  PolyGraf::Close();
  int n = OffsetCleanup(tmp);
  if (n > 0) out.Join(&tmp, false);
  return n;
}

int PEPoly::OffsetPoly(double d, bool withVoids, CornerStyle_T corner, PEList& out) const {
  if (std::fabs(d) < kEps) {
    PEGeom* c = Copy();
    if (!c) return 0;
    out.Add(c);
    return 1;
  }
  if (withVoids) return Offset(d, corner, out);
  PEList edges, connectors;
  if (PELine::OffsetEdges(d, corner, edges, &connectors) == 0) return 0;
  if (voids)
    for (const PEGeom* v = voids->GetFirst(); v; v = v->GetNext()) v->MakeEdges(edges);
  return MergeOffsetEdges(edges, connectors, out);
}

int PEPoly::OffsetEdges(double d, CornerStyle_T corner, PEList& edges, PEList* connectors) const {
  int n = PELine::OffsetEdges(d, corner, edges, connectors);
  if (!voids) return n;
  for (const PEGeom* v = voids->GetFirst(); v; v = v->GetNext()) {
    if (v->GetGeomType() == PE_LINE) {
      n += static_cast<const PELine*>(v)->OffsetEdges(d, corner, edges, connectors);
    } else if (PELine* l = VoidToLine(v)) {
      n += l->OffsetEdges(d, corner, edges, connectors);
      delete l;
    }
  }
  return n;
}

int PEPoly::MakePoly(long width, CornerStyle_T corner, EndCapStyle_T, PEList& out) const {
  double h = double(EvenWidth(width) / 2);
  PEList outer;
  if (PELine::Offset(h, corner, outer) == 0 || outer.IsEmpty()) return 0;
  PEGeom* first = outer.GetFirst();
  PEPoly* poly = (first->GetGeomType() == PE_LINE || first->GetGeomType() == PE_POLY)
                     ? new PEPoly(*static_cast<const PELine*>(first))
                     : nullptr;
  if (!poly) return 0;
  if (voids)
    for (const PEGeom* v = voids->GetFirst(); v; v = v->GetNext()) {
      PEList res;
      v->Offset(-h, corner, res);
      while (PEGeom* g = res.Yank())
        if (!poly->AddVoid(g)) delete g;
    }
  out.Add(poly);
  return 1;
}

// ---- geometry --------------------------------------------------------------------

int PEPoly::HasCurve() const {
  if (int h = PELine::HasCurve()) return h;
  return voids ? voids->HasCurve() : 0;
}

PEGeom* PEPoly::Copy() const { return new PEPoly(*this); }

PEGeom* PEPoly::Transform(const GmMatrix& m) const {
  PEGeom* t = PELine::Transform(m);
  if (!t) return nullptr;
  PEPoly* p = new PEPoly(*static_cast<PELine*>(t));
  delete t;
  if (p && voids) p->voids = static_cast<PEList*>(voids->Transform(m));
  return p;
}

void PEPoly::UniformTransform(const GmMatrix& m) {
  PELine::UniformTransform(m);
  if (voids) voids->UniformTransform(m);
}

void PEPoly::Move(const GmPoint& offset) {
  PELine::Move(offset);
  if (voids) voids->Move(offset);
}

void PEPoly::Rotate(double deg) {
  PELine::Rotate(deg);
  if (voids) voids->Rotate(deg);
}

void PEPoly::Scale(double factor) {
  PELine::Scale(factor);
  if (voids) voids->Scale(factor);
}

void PEPoly::Mirror(const GmPoint& p, zem_AXIS axis) {
  PELine::Mirror(p, axis);
  PELine::Reverse();
  if (voids)
    for (PEGeom* v = voids->GetFirst(); v; v = v->GetNext()) {
      v->Mirror(p, axis);
      if (v->GetDir() == zem_CKW) v->Reverse();
    }
}

PEGeom* PEPoly::Scale(double sx, double sy) const {
  PEGeom* o = PELine::Scale(sx, sy);
  if (!o) return nullptr;
  PEPoly* p = new PEPoly(*static_cast<PELine*>(o));
  delete o;
  if (p && voids)
    for (const PEGeom* v = voids->GetFirst(); v; v = v->GetNext()) {
      PEGeom* sv = v->Scale(sx, sy);
      if (sv && !p->AddVoid(sv)) delete sv;
    }
  return p;
}

void PEPoly::Reverse() {
  PELine::Reverse();
  if (voids)
    for (PEGeom* v = voids->GetFirst(); v; v = v->GetNext()) v->Reverse();
}

bool PEPoly::Valid() const {
  if (!PELine::Valid()) return false;
  if (voids)
    for (const PEGeom* v = voids->GetFirst(); v; v = v->GetNext())
      if (!v->Valid()) return false;
  return true;
}

PEGeom* PEPoly::Sectorize(double tol) const {
  if (!curvePointCount && !voids) return Copy();
  PEGeom* o = PELine::Sectorize(tol);
  if (!o) return nullptr;
  PEPoly* p = new PEPoly(*static_cast<PELine*>(o));
  delete o;
  if (!p) return nullptr;
  if (voids)
    for (const PEGeom* v = voids->GetFirst(); v; v = v->GetNext()) {
      PEGeom* sv = nullptr;
      if (v->GetGeomType() == PE_LINE) {
        sv = v->Sectorize(tol);
      } else if (PELine* l = VoidToLine(v)) {
        sv = l->Sectorize(tol);
        delete l;
      }
      if (sv && !p->AddVoid(sv)) delete sv;
    }
  return p;
}

int PEPoly::MakeEdges(PEList& out) const {
  int n = PELine::MakeEdges(out);
  if (voids) n += voids->MakeEdges(out);
  return n;
}

int PEPoly::MakeMonotoneEdges(PEList& out) const {
  int n = PELine::MakeMonotoneEdges(out);
  if (voids) n += voids->MakeMonotoneEdges(out);
  return n;
}

double PEPoly::UnsignedDistToPoint(const GmPoint& p, bool wantNearest, GmPoint* nearest) const {
  GmPoint best;
  double d = PELine::UnsignedDistToPoint(p, true, &best);
  if (voids)
    for (const PEGeom* v = voids->GetFirst(); v; v = v->GetNext()) {
      GmPoint q;
      double e = std::fabs(v->DistToPoint(p, true, &q));
      if (e < d) {
        d = e;
        best = q;
      }
    }
  if (wantNearest && nearest) *nearest = best;
  return d;
}

double PEPoly::DistToPoint(const GmPoint& p, bool wantNearest, GmPoint* nearest) const {
  double d = UnsignedDistToPoint(p, wantNearest, nearest);
  if (d > 0 && PointInPoly(p, 0.0) == SideInside) d = -d;
  return d;
}

bool PEPoly::GetEndPoints(GmPoint[2]) const { return false; }

// Measures are sums over the straight edges of the sectorized polygon.
template <class F>
double PEPoly::SumOverSectorEdges(F f) const {
  PEGeom* s = Sectorize(kMeasureTol);
  if (!s) return 0.0;
  PEList edges;
  s->MakeEdges(edges);
  delete s;
  double sum = 0.0;
  for (const PEGeom* g = edges.GetFirst(); g; g = g->GetNext()) sum += f(*static_cast<const PESeg*>(g));
  return sum;
}

double PEPoly::GetLength() const {
  return SumOverSectorEdges([](const PESeg& e) { return e.GetLength(); });
}

double PEPoly::GetArea() const {
  // Positive for counter-clockwise loops: a clockwise outline with
  // counter-clockwise voids gives the negated net area.
  return SumOverSectorEdges([](const PESeg& e) {
    GmDPoint p0(e.GetEndLoc(PESeg::Start)), p1(e.GetEndLoc(PESeg::End));
    return (p0.x * p1.y - p1.x * p0.y) / 2.0;
  });
}

bool PEPoly::Contains(const GmPoint& p, double tol) const { return PointInPoly(p, tol) != SideOutside; }

void PEPoly::Dump(std::ostream& os, int indent) const {
  Indent(os, indent);
  os << "POLY: N=" << count << " HasCurve=" << HasCurve();
  if (voids)
    os << " TotalVoid=" << voids->Count();
  else
    os << " No voids";
  for (const PEGeom* g = first; g; g = g->GetNext()) {
    if (!static_cast<const PEVertex*>(g)->IsCurvePoint()) os << "\n";
    g->Dump(os, indent + 1);
  }
  os << "\n";
  if (voids) {
    Indent(os, indent + 1);
    os << "VOIDS:\n";
    for (const PEGeom* v = voids->GetFirst(); v; v = v->GetNext()) v->Dump(os, indent + 1);
  }
}

void PEPoly::SaveContents(std::ostream& os, int indent) const {
  PELine outline(static_cast<const PELine&>(*this));
  outline.Save(os, indent);
  if (voids) {
    SaveBlockStart(os, "POLYVOIDS", indent, true);
    voids->SaveContents(os, indent);
    SaveBlockEnd(os, indent, true);
  }
}

// A void read from text must be closed, as AddVoid demands, and is turned
// counter-clockwise; a list of voids has each member turned. A void with
// voids of its own is malformed text: turning it as a whole left its own
// voids the other way round, so it never saved as it was read. A void that
// is clockwise both ways round encloses no area (its vertices on one line or
// on one point, or a path that goes out and back): it has no direction to
// turn to and is kept as read, since reversing it anyway flipped its vertex
// order at every read and so changed the saved text at every save.
static bool ReadVoidTurned(PEGeom* v) {
  if (!v->IsClosed() || v->GetGeomType() == PE_POLY) return false;
  if (v->GetGeomType() == PE_LIST) {
    for (PEGeom* m = static_cast<PEList*>(v)->GetFirst(); m; m = m->GetNext())
      if (!ReadVoidTurned(m)) return false;
    return true;
  }
  if (v->GetDir() != zem_CKW) return true;
  std::unique_ptr<PEGeom> turned(v->Copy());
  if (!turned) return false;
  turned->Reverse();
  if (turned->GetDir() == zem_CCW) v->Reverse();
  return true;
}

bool PEPoly::ReadContents(std::istream& is) {
  if (!ReadBlkStartChar(is) || !ReadName(is, "LINE") || !PELine::ReadContents(is) || !ReadBlockEnd(is)) return false;
  if (PeekBlockEnd(is)) return true;
  if (!ReadBlkStartChar(is) || !ReadName(is, "POLYVOIDS")) return false;
  DeleteVoids();
  voids = new PEList;
  if (!voids || !voids->ReadContents(is)) return false;
  for (PEGeom* v = voids->GetFirst(); v; v = v->GetNext())
    if (!ReadVoidTurned(v)) return false;
  return ReadBlockEnd(is);
}
