// Helpers of the boolean engine tests: polygons from point lists, areas of
// results, and conversion to the oracle library's paths for comparing by the
// area of the symmetric difference.
#pragma once

#include <cmath>
#include <vector>

#include "GmPoint.h"
#include "pe_line.h"
#include "pe_list.h"
#include "pe_obj.h"
#include "pe_polygraf.h"
#include "pe_seg.h"

#ifdef KORVEL_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>
#endif

namespace engtest {

using Pts = std::vector<GmPoint>;

// Starts the engine for one test and checks that every pool object came back.
struct EngineScope {
  EngineScope() { PolyGraf::Start(); }
  ~EngineScope() { PolyGraf::Close(); }
};

inline PEPoly* MakePoly(const Pts& outline, const std::vector<Pts>& voids = {}) {
  Pts closed = outline;
  if (closed.front() != closed.back()) closed.push_back(closed.front());
  PEPoly* p = new PEPoly(closed.data(), int(closed.size()));
  for (const Pts& v : voids) {
    Pts vc = v;
    if (vc.front() != vc.back()) vc.push_back(vc.front());
    p->AddVoid(new PELine(vc.data(), int(vc.size())));
  }
  return p;
}

inline PEPoly* Rect(int l, int b, int r, int t) { return MakePoly({{l, b}, {l, t}, {r, t}, {r, b}}); }

// Net area of a list of clockwise polygons with counter-clockwise voids.
inline double NetArea(const PEList& l) {
  double a = 0;
  for (PEGeom* g = l.GetFirst(); g; g = g->GetNext()) a -= g->GetArea();
  return a;
}

inline int VoidCount(const PEList& l) {
  int n = 0;
  for (PEGeom* g = l.GetFirst(); g; g = g->GetNext())
    if (g->GetGeomType() == PE_POLY) n += static_cast<PEPoly*>(g)->GetVoidCount();
  return n;
}

#ifdef KORVEL_HAVE_CLIPPER
// The loops of a geometry after sectorizing (tolerance in units).
inline void AddLoops(const PEGeom* g, ClipperLib::Paths& out, double tol) {
  PEGeom* s = g->Sectorize(tol);
  if (!s) return;
  PEList edges;
  s->MakeEdges(edges);
  ClipperLib::Path cur;
  GmPoint lastEnd(715000000, 715000000);
  for (PEGeom* e = edges.GetFirst(); e; e = e->GetNext()) {
    const PESeg* seg = static_cast<const PESeg*>(e);
    GmPoint a = seg->GetEndLoc(PESeg::Start), b = seg->GetEndLoc(PESeg::End);
    if (a != lastEnd) {
      if (cur.size() > 2) out.push_back(cur);
      cur.clear();
      cur.push_back({a.x, a.y});
    }
    cur.push_back({b.x, b.y});
    lastEnd = b;
  }
  if (cur.size() > 2) out.push_back(cur);
  delete s;
}

inline ClipperLib::Paths ToPaths(const PEList& l, double tol = 2.0) {
  ClipperLib::Paths p;
  for (PEGeom* g = l.GetFirst(); g; g = g->GetNext()) AddLoops(g, p, tol);
  return p;
}

inline double PathsArea(const ClipperLib::Paths& p) {
  double a = 0;
  for (const auto& path : p) a += ClipperLib::Area(path);
  return a;
}

// Total length of the loops' sides.
inline double PathsPerimeter(const ClipperLib::Paths& p) {
  double s = 0;
  for (const auto& path : p)
    for (size_t i = 0; i < path.size(); ++i) {
      const auto& a = path[i];
      const auto& b = path[(i + 1) % path.size()];
      s += std::hypot(double(a.X - b.X), double(a.Y - b.Y));
    }
  return s;
}

// The oracle's union of a set of loops (non-zero fill).
inline ClipperLib::Paths UnionOfPaths(const ClipperLib::Paths& loops) {
  ClipperLib::Clipper c;
  c.AddPaths(loops, ClipperLib::ptSubject, true);
  ClipperLib::Paths r;
  c.Execute(ClipperLib::ctUnion, r, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  return r;
}

// Area of the symmetric difference of two sets of loops (non-zero fill).
inline double XorArea(const ClipperLib::Paths& a, const ClipperLib::Paths& b) {
  ClipperLib::Clipper c;
  c.AddPaths(a, ClipperLib::ptSubject, true);
  c.AddPaths(b, ClipperLib::ptClip, true);
  ClipperLib::Paths r;
  c.Execute(ClipperLib::ctXor, r, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  return std::abs(PathsArea(r));
}
#endif

}  // namespace engtest
