// PELine: a path of typed vertices whose straight pieces, arcs, Bezier curves
// and elliptical arcs are runs of vertices; PELineSegScan rebuilds the pieces
// one at a time. Measures, transforms and the saved text of lines.
#include "pe_line.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "pe_curves.h"
#include "pe_util.h"

using namespace pe;

// ---- construction -----------------------------------------------------------------

PELine::PELine(const GmPoint* pts, int n) {
  for (int i = 0; i < n; ++i) AddVertex(pts[i], GmVertex::VtxPlain);
}

PELine::PELine(const GmVertex* vtxs, int n) {
  for (int i = 0; i < n; ++i) AddVertex(vtxs[i].x, vtxs[i].y, static_cast<GmVertex::Type>(vtxs[i].type));
}

PELine::PELine(const PESeg& seg) { AddSeg(seg); }

PELine::PELine(const PECircle& c) {
  GmPoint o = c.GetCenter();
  int32_t r = static_cast<int32_t>(c.GetRadius());
  GmPoint left = o - GmPoint(r, 0), right = o + GmPoint(r, 0);
  AddSeg(PEArc(o, r, left, right, zem_CKW));
  AddSeg(PEArc(o, r, right, left, zem_CKW));
}

PELine::PELine(const PERect& r) {
  GmPoint p[4];
  r.GetPointList(p);
  for (const GmPoint& q : p) AddVertex(q, GmVertex::VtxPlain);
  AddVertex(p[0], GmVertex::VtxPlain);
}

PELine::PELine(const PEEllarc& e) { AddSeg(e); }

PELine::PELine(const PEEllipse& e) {
  PEList edges;
  e.MakeEdges(edges);
  InitFromSegList(edges);
}

PELine::PELine(const PEList& segs) { InitFromSegList(segs); }

PELine::PELine(const PELine& o) : PEList() {
  for (const PEGeom* g = o.first; g; g = g->GetNext())
    if (PEVertex* v = new PEVertex(static_cast<const PEVertex*>(g)->GetGmVtx())) AddVertex(v);
}

PELine& PELine::operator=(const PELine& o) {
  PEList::operator=(o);
  curvePointCount = o.curvePointCount;
  return *this;
}

void PELine::InitFromSegList(const PEList& segs) {
  for (const PEGeom* g = segs.GetFirst(); g; g = g->GetNext()) AddAnySeg(static_cast<const PESeg*>(g));
}

// ---- vertices -----------------------------------------------------------------------

int PELine::AddVertex(long x, long y, GmVertex::Type type) {
  GmPoint p(static_cast<int32_t>(x), static_cast<int32_t>(y));
  if (last) {
    auto* lv = static_cast<PEVertex*>(last);
    if (lv->GetLoc() == p && lv->GetType() == GmVertex::VtxPlain && type == GmVertex::VtxPlain) return 0;
  }
  PEVertex* v = new PEVertex(p, type);
  if (!v) return 0;
  return AddVertex(v);
}

int PELine::AddVertex(const GmPoint& p, GmVertex::Type type) { return AddVertex(p.x, p.y, type); }

int PELine::AddVertex(PEVertex* v) {
  PEList::Add(v);
  if (v->IsCurvePoint()) ++curvePointCount;
  return 1;
}

int PELine::InsertVertex(const GmPoint& p, GmVertex::Type type, PEVertex* before) {
  if (!before) return AddVertex(p, type);
  PEVertex* v = new PEVertex(p, type);
  if (!v) return 0;
  InsertRaw(v, before);
  if (v->IsCurvePoint()) ++curvePointCount;
  return 1;
}

int PELine::AddSeg(const PESeg& seg) {
  GmVertex d[5];
  int n = seg.GetDefVtxs(d);
  for (int i = 0; i < n; ++i) AddVertex(d[i].x, d[i].y, static_cast<GmVertex::Type>(d[i].type));
  return n;
}

int PELine::AddAnySeg(const PESeg* seg) {
  if (!seg) return 0;
  switch (seg->GetGeomType()) {
    case PE_ARC:
    case PE_BEZIER:
    case PE_ELLARC:
    case PE_SEG: return AddSeg(*seg);
    default: return 0;
  }
}

int PELine::RemoveVertex(PEVertex* v) {
  if (!v) return 0;
  Unlink(v);
  if (v->IsCurvePoint()) --curvePointCount;
  return 1;
}

int PELine::DeleteVertex(PEVertex* v) {
  if (!RemoveVertex(v)) return 0;
  delete v;
  return 1;
}

void PELine::ChangeVtxtype(PEVertex* v, GmVertex::Type type) {
  if (v->IsCurvePoint()) --curvePointCount;
  v->SetType(type);
  if (v->IsCurvePoint()) ++curvePointCount;
}

void PELine::Close() {
  if (!first) return;
  auto* f = static_cast<PEVertex*>(first);
  if (static_cast<PEVertex*>(last)->GetLoc() != f->GetLoc())
    if (PEVertex* v = new PEVertex(f->GetGmVtx())) AddVertex(v);
}

void PELine::Join(PELine* other, bool deleteOther) {
  if (!other) return;
  if (first && other->first &&
      static_cast<PEVertex*>(other->first)->GetLoc() == static_cast<PEVertex*>(last)->GetLoc())
    other->DeleteVertex(static_cast<PEVertex*>(other->first));
  curvePointCount += other->curvePointCount;
  other->curvePointCount = 0;
  SpliceFrom(*other);
  if (deleteOther) delete other;
}

void PELine::Join(PEList* other, bool deleteOther) {
  if (!other) return;
  if (other->GetGeomType() != PE_LINE && other->GetGeomType() != PE_POLY) return;
  auto* ol = static_cast<PELine*>(other);
  curvePointCount += ol->curvePointCount;
  ol->curvePointCount = 0;
  SpliceFrom(*ol);
  if (deleteOther) delete other;
}

void PELine::RemoveCollinearVtxs() {
  if (count < 3) return;
  auto* a = static_cast<PEVertex*>(first);
  auto* b = static_cast<PEVertex*>(a->GetNext());
  auto* c = static_cast<PEVertex*>(b->GetNext());
  while (c) {
    bool plain = !a->IsCurvePoint() && !b->IsCurvePoint() && !c->IsCurvePoint();
    if (plain && a->GetLoc().Collinear(b->GetLoc(), c->GetLoc())) {
      DeleteVertex(b);
      if (a != first) {
        b = a;
        a = static_cast<PEVertex*>(a->GetPrev());
      } else {
        b = c;
        c = static_cast<PEVertex*>(c->GetNext());
      }
    } else {
      a = b;
      b = c;
      c = static_cast<PEVertex*>(c->GetNext());
    }
  }
}

int PELine::GetSegCount() const {
  PELineSegScan scan(this);
  int n = 0;
  while (++scan) ++n;
  return n;
}

PEVertex* PELine::GetFirstVtx() const { return static_cast<PEVertex*>(first); }
PEVertex* PELine::GetLastVtx() const { return static_cast<PEVertex*>(last); }

GmDPoint PELine::EndTangent(PESeg::EndLoc e) const {
  PELineSegScan scan(this);
  GmDPoint t;
  while (PESeg* s = ++scan) {
    if (e == PESeg::Start) return GmDPoint(RndPt(s->EndTangent(PESeg::Start)));
    t = s->EndTangent(PESeg::End);
  }
  return GmDPoint(RndPt(t));
}

// ---- geometry -------------------------------------------------------------------------

PEGeom* PELine::Copy() const { return new PELine(*this); }

bool PELine::IsClosed() const {
  if (!first) return false;
  return static_cast<PEVertex*>(first)->GetGmVtx() == static_cast<PEVertex*>(last)->GetGmVtx();
}

// The part of twice the signed area of a closed chain that an elliptical
// arc adds, exactly for the path its sectorized form approaches: from the
// counter-clockwise first end to the ellipse point in its polar direction,
// along the ellipse to the point in the other end's direction (a·b per
// radian of eccentric anomaly, plus the centre's share), on to the other
// end; negated for a clockwise arc. The ends of a valid arc lie on the
// ellipse, where the two short legs vanish.
static double EllarcTwiceArea(const PEEllarc& arc) {
  auto cross = [](const GmDPoint& p, const GmDPoint& q) { return p.x * q.y - q.x * p.y; };
  GmPoint e1, e2;
  double t1, t2;
  arc.GetEndsCCWRadial(e1, e2, t1, t2);
  const GmDPoint p1(e1), p2(e2), c(arc.GetCenter());
  const double a = arc.GetMajorRadius(), b = arc.GetMinorRadius(), tilt = arc.GetMajorAngle() * M_PI / 180.0;
  double twice = cross(p1, p2);
  if (arc.Valid() && (arc.IsClosed() || !arc.IsFlat(1.0))) {
    // Eccentric anomaly of the ellipse point in polar direction t (degrees).
    auto anomaly = [&](double t) {
      double th = t * M_PI / 180.0 - tilt;
      return std::atan2(a * std::sin(th), b * std::cos(th));
    };
    auto point = [&](double u) {
      double x = a * std::cos(u), y = b * std::sin(u);
      return GmDPoint(c.x + x * std::cos(tilt) - y * std::sin(tilt), c.y + x * std::sin(tilt) + y * std::cos(tilt));
    };
    const double u1 = anomaly(t1);
    double du = anomaly(t2) - u1;
    if (t2 - t1 >= 360.0)
      du = 2.0 * M_PI;
    else if (du < 0.0)
      du += 2.0 * M_PI;
    const GmDPoint q1 = point(u1), q2 = point(u1 + du);
    twice = cross(p1, q1) + cross(c, q2 - q1) + a * b * du + cross(q2, p2);
  }
  return arc.GetDir() == zem_CCW ? twice : -twice;
}

// Twice the signed area (counter-clockwise positive) enclosed by a closed
// chain of edges, each edge exactly: its chord, with the area between a
// curve and its chord: the circular segment of an arc, the elliptical one of
// an elliptical arc, the integral of a Bezier curve. Anything else goes by
// its chords at one unit.
static double TwiceSignedArea(const PEList& edges) {
  auto chord = [](const GmDPoint& p, const GmDPoint& q) { return p.x * q.y - q.x * p.y; };
  double a2 = 0.0;
  for (const PEGeom* g = edges.GetFirst(); g; g = g->GetNext()) {
    auto* e = static_cast<const PESeg*>(g);
    GmDPoint p0(e->GetEndLoc(PESeg::Start)), p1(e->GetEndLoc(PESeg::End));
    if (e->GetGeomType() == PE_SEG) {
      a2 += chord(p0, p1);
    } else if (e->GetGeomType() == PE_ARC) {
      auto* arc = static_cast<const PEArc*>(e);
      double th = arc->SubtendedAngleDegrees() * M_PI / 180.0, r = double(arc->GetRadius());
      double seg = r * r * (th - std::sin(th));
      a2 += chord(p0, p1) + (arc->GetDir() == zem_CCW ? seg : -seg);
    } else if (e->GetGeomType() == PE_ELLARC) {
      a2 += EllarcTwiceArea(*static_cast<const PEEllarc*>(e));
    } else if (e->GetGeomType() == PE_BEZIER) {
      // The integrand B x B' is of degree five: three Gauss-Legendre nodes
      // give it exactly.
      auto* bz = static_cast<const PEBezier*>(e);
      GmDPoint p[4];
      for (int i = 0; i < 4; ++i) p[i] = GmDPoint(bz->GetCntrlPt(i));
      const double nodes[3] = {0.5 - 0.5 * std::sqrt(0.6), 0.5, 0.5 + 0.5 * std::sqrt(0.6)};
      const double weights[3] = {5.0 / 18.0, 8.0 / 18.0, 5.0 / 18.0};
      for (int k = 0; k < 3; ++k) {
        double t = nodes[k], s = 1.0 - t;
        GmDPoint b(s * s * s * p[0].x + 3 * s * s * t * p[1].x + 3 * s * t * t * p[2].x + t * t * t * p[3].x,
                   s * s * s * p[0].y + 3 * s * s * t * p[1].y + 3 * s * t * t * p[2].y + t * t * t * p[3].y);
        GmDPoint d(3 * (s * s * (p[1].x - p[0].x) + 2 * s * t * (p[2].x - p[1].x) + t * t * (p[3].x - p[2].x)),
                   3 * (s * s * (p[1].y - p[0].y) + 2 * s * t * (p[2].y - p[1].y) + t * t * (p[3].y - p[2].y)));
        a2 += weights[k] * chord(b, d);
      }
    } else if (PEGeom* s = e->Sectorize(1.0)) {
      PEList chords;
      s->MakeEdges(chords);
      delete s;
      for (const PEGeom* c = chords.GetFirst(); c; c = c->GetNext())
        a2 += chord(static_cast<const PESeg*>(c)->GetEndLoc(PESeg::Start),
                    static_cast<const PESeg*>(c)->GetEndLoc(PESeg::End));
    }
  }
  return a2;
}

zem_CLOCKDIR PELine::GetDir() const {
  if (!first) return zem_CKW;
  // A closed line of plain vertices (a polygon without voids) has exactly
  // its vertex-to-vertex chords as edges: their sum is taken from the
  // vertices, in the same order, without making the edges.
  const PETypeId type = GetGeomType();
  if (!curvePointCount && IsClosed() &&
      (type == PE_LINE || (type == PE_POLY && (!static_cast<const PEPoly*>(this)->GetVoids() ||
                                                static_cast<const PEPoly*>(this)->GetVoids()->IsEmpty())))) {
    double a2 = 0.0;
    for (const PEGeom* g = first; g->GetNext(); g = g->GetNext()) {
      const GmPoint p = static_cast<const PEVertex*>(g)->GetLoc(), q = static_cast<const PEVertex*>(g->GetNext())->GetLoc();
      a2 += double(p.x) * q.y - double(q.x) * p.y;
    }
    if (std::fabs(a2) >= 1.0) return a2 > 0 ? zem_CCW : zem_CKW;
  }
  PEList edges;
  MakeMonotoneEdges(edges);
  // A closed line goes by the sign of the area it encloses. The corner at
  // the lowest vertex misleads where the line passes that vertex twice (a
  // loop touching itself, as boolean results do where a hole touches the
  // outline) or where a curve meets it at a sharp angle (its chord then
  // points elsewhere than its tangent).
  if (IsClosed()) {
    double a2 = TwiceSignedArea(edges);
    if (std::fabs(a2) >= 1.0) return a2 > 0 ? zem_CCW : zem_CKW;
  }
  PELine t(edges);
  if (!t.first) return zem_CKW;
  PEVertex* q = nullptr;
  for (PEGeom* g = t.first; g; g = g->GetNext()) {
    auto* v = static_cast<PEVertex*>(g);
    if (v->IsCurvePoint()) continue;
    if (!q || v->Y() < q->Y() || (v->Y() == q->Y() && v->X() < q->X())) q = v;
  }
  if (!q) return zem_CKW;
  auto plainBack = [&](PEGeom* g) {
    while (g && static_cast<PEVertex*>(g)->IsCurvePoint()) g = g->GetPrev();
    return static_cast<PEVertex*>(g);
  };
  auto plainFwd = [&](PEGeom* g) {
    while (g && static_cast<PEVertex*>(g)->IsCurvePoint()) g = g->GetNext();
    return static_cast<PEVertex*>(g);
  };
  PEGeom* b = q->GetPrev();
  if (!b) {
    b = t.last;
    if (b && static_cast<PEVertex*>(b)->GetLoc() == q->GetLoc()) b = b->GetPrev();
  }
  PEVertex* before = plainBack(b);
  PEGeom* a = q->GetNext();
  if (!a) {
    a = t.first;
    if (a && static_cast<PEVertex*>(a)->GetLoc() == q->GetLoc()) a = a->GetNext();
  }
  PEVertex* after = plainFwd(a);
  if (!before || !after) return zem_CKW;
  return CalcDir(before->GetLoc(), q->GetLoc(), after->GetLoc());
}

GmBbox PELine::ApproxBounds() const {
  if (!curvePointCount) return Bounds();
  PELineSegScan scan(this);
  GmBbox b;
  bool have = false;
  while (PESeg* s = ++scan) {
    if (!have)
      b = s->ApproxBounds();
    else
      b.Adjust(s->ApproxBounds());
    have = true;
  }
  return b;
}

GmBbox PELine::Bounds() const {
  if (!first) return GmBbox();
  if (!curvePointCount) {
    GmBbox b = PointBox(static_cast<PEVertex*>(first)->GetLoc());
    for (PEGeom* g = first->GetNext(); g; g = g->GetNext()) b.Adjust(static_cast<PEVertex*>(g)->GetLoc());
    return b;
  }
  PELineSegScan scan(this);
  GmBbox b;
  bool have = false;
  while (PESeg* s = ++scan) {
    if (!have)
      b = s->Bounds();
    else
      b.Adjust(s->Bounds());
    have = true;
  }
  return b;
}

GmBbox PELine::Extremes(GmPoint& left, GmPoint& top, GmPoint& right, GmPoint& bottom) const {
  if (!first) return GmBbox();
  if (!curvePointCount) return PEList::Extremes(left, top, right, bottom);
  PELineSegScan scan(this);
  GmBbox b;
  bool have = false;
  while (PESeg* s = ++scan) {
    GmPoint l, t, r, bt;
    GmBbox sb = s->Extremes(l, t, r, bt);
    if (!have) {
      b = sb;
      left = l;
      top = t;
      right = r;
      bottom = bt;
      have = true;
      continue;
    }
    b.Adjust(sb);
    if (l.x < left.x) left = l;
    if (t.y > top.y) top = t;
    if (r.x > right.x) right = r;
    if (bt.y < bottom.y) bottom = bt;
  }
  return b;
}

PEGeom* PELine::Transform(const GmMatrix& m) const {
  PEList pieces;
  PELineSegScan scan(this);
  while (PESeg* s = ++scan) pieces.Add(s->Transform(m));
  return new PELine(pieces);
}

void PELine::UniformTransform(const GmMatrix& m) {
  PEGeom* t = PELine::Transform(m);
  if (!t) return;
  Clear();
  Join(static_cast<PELine*>(t), true);
}

template <class F, class V>
void PELine::RebuildBySegs(F f, V v) {
  // A line without pieces (fewer than two vertices) is transformed vertex by
  // vertex, so its vertex is not lost.
  if (count < 2) {
    for (PEGeom* g = first; g; g = g->GetNext()) {
      auto* pv = static_cast<PEVertex*>(g);
      PESeg s(pv->GetGmVtx(), pv->GetGmVtx());
      f(s);
      pv->SetLoc(s.GetEndLoc(PESeg::Start));
    }
    return;
  }
  if (!curvePointCount) {
    // Plain vertices only: each moves as a segment end would, and one that
    // lands on its predecessor goes, as the rebuild would drop it. No piece
    // is made.
    PEVertex* prev = nullptr;
    for (PEGeom* g = first; g;) {
      PEGeom* nx = g->GetNext();
      auto* pv = static_cast<PEVertex*>(g);
      GmVertex t = pv->GetGmVtx();
      v(t);
      pv->SetLoc(t.GetLoc());
      if (prev && prev->GetLoc() == pv->GetLoc()) {
        Unlink(pv);
        delete pv;
      } else {
        prev = pv;
      }
      g = nx;
    }
    return;
  }
  PELine tmp;
  tmp.curvePointCount = curvePointCount;
  tmp.SpliceFrom(*this);
  curvePointCount = 0;
  PELineSegScan scan(&tmp);
  while (PESeg* s = ++scan) {
    PESeg* c = static_cast<PESeg*>(s->Copy());
    if (!c) continue;
    f(*c);
    // An arc whose ends the transform rounds to one point (a short arc
    // scaled down) would read back as a full circle; it is kept as the
    // zero-length straight piece it has become.
    const GmPoint a = c->GetEndLoc(PESeg::Start), b = c->GetEndLoc(PESeg::End);
    if (c->GetGeomType() == PE_ARC && a == b && s->GetEndLoc(PESeg::Start) != s->GetEndLoc(PESeg::End)) {
      PESeg flat(a.x, a.y, b.x, b.y);
      AddAnySeg(&flat);
    } else {
      AddAnySeg(c);
    }
    delete c;
  }
}

void PELine::Move(const GmPoint& offset) {
  RebuildBySegs([&](PESeg& s) { s.Move(offset); }, [&](GmVertex& t) { t.Move(offset); });
}

void PELine::Rotate(double deg) {
  RebuildBySegs([&](PESeg& s) { s.Rotate(deg); }, [&](GmVertex& t) { t.Rotate(deg); });
}

void PELine::Mirror(const GmPoint& p, zem_AXIS axis) {
  RebuildBySegs([&](PESeg& s) { s.Mirror(p, axis); }, [&](GmVertex& t) { t.Mirror(p, axis); });
}

void PELine::Scale(double factor) {
  RebuildBySegs([&](PESeg& s) { s.Scale(factor); }, [&](GmVertex& t) { t.Scale(factor, factor); });
}

PEGeom* PELine::Scale(double sx, double sy) const {
  PEList pieces;
  PELineSegScan scan(this);
  while (PESeg* s = ++scan) pieces.Add(s->Scale(sx, sy));
  return new PELine(pieces);
}

void PELine::Reverse() {
  if (!curvePointCount) {
    PEList::Reverse();
    return;
  }
  PEList rev;
  {
    PELineSegScan scan(this);
    while (PESeg* s = ++scan) {
      auto* c = static_cast<PESeg*>(s->Copy());
      if (!c) continue;
      c->Reverse();
      rev.Insert(c, rev.GetFirst());
    }
  }
  Clear();
  for (const PEGeom* g = rev.GetFirst(); g; g = g->GetNext()) AddAnySeg(static_cast<const PESeg*>(g));
}

PEGeom* PELine::Sectorize(double tol) const {
  if (!curvePointCount) return new PELine(*this);
  PELine* out = new PELine;
  if (!out) return nullptr;
  PELineSegScan scan(this);
  bool firstSeg = true;
  while (PESeg* s = ++scan) {
    if (firstSeg) {
      out->AddVertex(s->GetEndLoc(PESeg::Start), GmVertex::VtxPlain);
      firstSeg = false;
    }
    if (s->HasCurve()) {
      PEGeom* r = s->Sectorize(tol);
      if (r && (r->GetGeomType() == PE_LINE || r->GetGeomType() == PE_POLY))
        out->Join(static_cast<PELine*>(r), true);
      else
        delete r;
    } else {
      out->AddVertex(s->GetEndLoc(PESeg::End), GmVertex::VtxPlain);
    }
  }
  return out;
}

int PELine::MakeEdges(PEList& out) const {
  PELineSegScan scan(this);
  int n = 0;
  while (PESeg* s = ++scan) n += s->MakeEdges(out);
  return n;
}

int PELine::MakeMonotoneEdges(PEList& out) const {
  PELineSegScan scan(this);
  int n = 0;
  while (PESeg* s = ++scan) n += s->MakeMonotoneEdges(out);
  return n;
}

double PELine::UnsignedDistToPoint(const GmPoint& p, bool wantNearest, GmPoint* nearest) const {
  PELineSegScan scan(this);
  bool have = false;
  double best = 0.0;
  GmPoint bestPt;
  while (PESeg* s = ++scan) {
    GmPoint q;
    double d = s->DistToPoint(p, true, &q);
    if (!have || std::fabs(d) < std::fabs(best)) {
      best = d;
      bestPt = q;
      have = true;
    }
  }
  if (!have && first) {
    // A single vertex has no pieces: its distance is that of the vertex.
    bestPt = static_cast<PEVertex*>(first)->GetLoc();
    best = GmDPoint(p).Distance(GmDPoint(bestPt));
    have = true;
  }
  if (have && wantNearest && nearest) *nearest = bestPt;
  return best;
}

double PELine::DistToPoint(const GmPoint& p, bool wantNearest, GmPoint* nearest) const {
  double d = UnsignedDistToPoint(p, wantNearest, nearest);
  if (IsClosed() && d > 0) {
    PEPoly poly(*this);
    if (poly.PointInPoly(p, 0.0) == SideInside) d = -d;
  }
  return d;
}

bool PELine::GetEndPoints(GmPoint ends[2]) const {
  if (!first) return false;
  ends[0] = static_cast<PEVertex*>(first)->GetLoc();
  ends[1] = static_cast<PEVertex*>(last)->GetLoc();
  return true;
}

template <class Query>
bool PELine::SnapOverSegs(const GmPoint& pick, GmPoint& out, GmPoint* second, Query q) const {
  PELineSegScan scan(this);
  SnapPick best;
  while (PESeg* s = ++scan) {
    GmPoint r, sec;
    if (q(s, r, sec)) best.Offer(pick, r, sec);
  }
  return best.Write(out, second);
}

#define PE_LINE_SNAP(Name)                                                                   \
  bool PELine::Name(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) \
      const {                                                                                \
    return SnapOverSegs(pick, out, second, [&](const PESeg* s, GmPoint& r, GmPoint& sec) {   \
      return s->Name(from, pick, r, &sec);                                                   \
    });                                                                                      \
  }
PE_LINE_SNAP(GetEndPoint)
PE_LINE_SNAP(GetVertexPoint)
PE_LINE_SNAP(GetSegMidPoint)
PE_LINE_SNAP(GetTangentPoint)
PE_LINE_SNAP(GetNearestPoint)
PE_LINE_SNAP(GetCenterPoint)
PE_LINE_SNAP(GetPerpendicularPoint)
#undef PE_LINE_SNAP

double PELine::GetLength() const {
  PELineSegScan scan(this);
  double s = 0.0;
  while (PESeg* g = ++scan) s += g->GetLength();
  return s;
}

bool PELine::Touch(const PEGeom* other) const { return PEGeom::Touch(other); }
bool PELine::Contains(const PEGeom* other) const { return PEGeom::Contains(other); }
bool PELine::Overlaps(const PEGeom* other) const { return PEGeom::Overlaps(other); }

bool PELine::Contains(const GmPoint& p, double tol) const {
  if (!IsClosed()) return false;
  PEPoly poly(*this);
  return poly.Contains(p, tol);
}

void PELine::Dump(std::ostream& os, int indent) const {
  Indent(os, indent);
  os << "LINE: N=" << count << " CurvePts=" << curvePointCount << "\n";
  for (const PEGeom* g = first; g; g = g->GetNext()) {
    if (!static_cast<const PEVertex*>(g)->IsCurvePoint()) os << "\n";
    g->Dump(os, indent + 1);
  }
  os << "\n";
}

void PELine::SaveContents(std::ostream& os, int indent) const {
  for (const PEGeom* g = first; g; g = g->GetNext()) {
    Indent(os, indent);
    os << "(VTX";
    static_cast<const PEVertex*>(g)->SaveContentsInline(os);
    os << ")\n";
  }
}

bool PELine::ReadContents(std::istream& is) {
  while (!PeekBlockEnd(is)) {
    if (!is.good()) return false;
    if (!ReadBlkStartChar(is) || !ReadName(is, "VTX")) return false;
    PEVertex* v = new PEVertex;
    if (!v) return false;
    if (!v->ReadContents(is) || !ReadBlockEnd(is)) {
      delete v;
      return false;
    }
    AddVertex(v);
  }
  // Curve points come in whole runs of one kind between two vertices: two
  // for an arc or a Bezier curve, three for an elliptical arc. The segments
  // of a line end at a broken run, so one would lose what follows it.
  GmVertex::Type kind = GmVertex::VtxPlain;
  int run = 0;
  for (const PEGeom* g = first; g; g = g->GetNext()) {
    const PEVertex* v = static_cast<const PEVertex*>(g);
    if (!v->IsCurvePoint()) {
      if (run && run != (kind == GmVertex::VtxEllArc ? 3 : 2)) return false;
      run = 0;
      continue;
    }
    if (g == first || (run && v->GetType() != kind)) return false;
    kind = v->GetType();
    ++run;
  }
  if (run) return false;
  // The curve points of an arc or an elliptical arc carry its radii; a
  // radius of 0 or less is damage, as in the arc's own text.
  PELineSegScan scan(this);
  while (PESeg* s = ++scan) {
    if (s->GetGeomType() == PE_ARC && static_cast<PEArc*>(s)->GetRadius() <= 0) return false;
    if (s->GetGeomType() == PE_ELLARC && (static_cast<PEEllarc*>(s)->GetMajorRadius() <= 0 ||
                                          static_cast<PEEllarc*>(s)->GetMinorRadius() <= 0))
      return false;
  }
  return true;
}

void PELine::Clear() {
  PEList::Clear();
  curvePointCount = 0;
}

void PELine::Add(PEGeom* g) {
  if (g && g->GetGeomType() == PE_VTX) AddVertex(static_cast<PEVertex*>(g));
}

void PELine::Insert(PEGeom* g, PEGeom* before) {
  if (!g || g->GetGeomType() != PE_VTX) return;
  auto* v = static_cast<PEVertex*>(g);
  if (!before) {
    AddVertex(v);
    return;
  }
  if (before->GetGeomType() != PE_VTX) return;
  InsertRaw(v, before);
  if (v->IsCurvePoint()) ++curvePointCount;
}

PEGeom* PELine::Remove(PEGeom* g) {
  if (!g || g->GetGeomType() != PE_VTX) return nullptr;
  RemoveVertex(static_cast<PEVertex*>(g));
  return g;
}

PEGeom* PELine::Yank() { return first ? PELine::Remove(first) : nullptr; }

// ---- segment scan ----------------------------------------------------------------

void PELineSegScan::InitLine(const PELine* line) {
  vtxScan = new PELineVtxScan(line);
  if (vtxScan && line->GetVtxCount() < 2) ++*vtxScan;
}

PELineSegScan::PELineSegScan(const PELine* line) : source(line) { InitLine(line); }

PELineSegScan::PELineSegScan(const PEGeom* g) : source(g) {
  if (g && g->GetGeomType() == PE_LINE) {
    InitLine(static_cast<const PELine*>(g));
    return;
  }
  segListMode = true;
  segList = new PEList;
  if (segList && g) g->MakeEdges(*segList);
}

PELineSegScan::~PELineSegScan() {
  delete vtxScan;
  delete current;
  delete segList;
}

void PELineSegScan::Reset() {
  delete current;
  current = nullptr;
  if (segListMode) {
    if (segList) {
      segList->Clear();
      if (source) source->MakeEdges(*segList);
    }
  } else if (vtxScan) {
    vtxScan->Reset();
    if (static_cast<const PELine*>(source)->GetVtxCount() < 2) ++*vtxScan;
  }
}

PESeg* PELineSegScan::operator++() {
  if (segListMode) {
    delete current;
    current = segList ? static_cast<PESeg*>(segList->Yank()) : nullptr;
    return current;
  }
  if (!vtxScan) return nullptr;
  PEVertex* start;
  if (vtxScan->InProgress() || vtxScan->GetCurr()) {
    if (!current) return nullptr;
    start = vtxScan->GetCurr();
  } else {
    start = ++*vtxScan;
  }
  delete current;
  current = nullptr;
  if (!start) return nullptr;
  PEVertex* got[4];
  int n = 0;
  while (n < 4) {
    PEVertex* v = ++*vtxScan;
    if (!v) break;
    got[n++] = v;
    if (!v->IsCurvePoint()) break;
  }
  if (n == 0) return nullptr;
  // A piece whose curve points are not followed by their end vertex has no
  // segment: the walk stops there.
  auto loc = [&](int i) { return got[i]->GetLoc(); };
  switch (got[0]->GetType()) {
    case GmVertex::VtxPlain: current = new PESeg(start->GetGmVtx(), got[0]->GetGmVtx()); break;
    case GmVertex::VtxArc:
      if (n == 3 && !got[2]->IsCurvePoint()) current = new PEArc(start->GetLoc(), loc(0), loc(1), loc(2));
      break;
    case GmVertex::VtxBezier:
      if (n == 3 && !got[2]->IsCurvePoint()) current = new PEBezier(start->GetLoc(), loc(0), loc(1), loc(2));
      break;
    case GmVertex::VtxEllArc:
      if (n == 4 && !got[3]->IsCurvePoint()) current = new PEEllarc(start->GetLoc(), loc(0), loc(1), loc(2), loc(3));
      break;
    default: break;
  }
  return current;
}
