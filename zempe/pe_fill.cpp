// Polygon fills for output: parallel strokes at an angle and spacing, and
// flash positions on a grid. The horizontal scan work is the boolean
// engine's fill sweep; this file turns the fill frame and places flashes.
#include <new>

#include "pe_line.h"
#include "pe_list.h"
#include "pe_polygraf.h"
#include "pe_util.h"

using namespace pe;

namespace {
// Strokes closer than this across (0.1 mil) would flood the output: such a
// fill is refused.
constexpr double kMinFillSpacing = 1270.0;

// The polygon in the fill's frame: a copy moved so that `origin` is (0, 0)
// and turned back by `angle` degrees. Null when memory ran out making it; the
// fill then fails like one whose sweep ran out.
PEPoly* FrameCopy(const PEPoly& p, const GmPoint& origin, double angle) {
  const uint32_t before = ZemPEObj::m_OutOfMemory;
  PEPoly* copy = nullptr;
  try {
    copy = static_cast<PEPoly*>(p.Copy());
    if (copy && origin != GmPoint(0, 0)) copy->Move(GmPoint(-origin.x, -origin.y));
    if (copy && angle != 0.0) copy->Rotate(360.0 - angle);
  } catch (const std::bad_alloc&) {
    ++ZemPEObj::m_OutOfMemory;
  }
  if (copy && ZemPEObj::m_OutOfMemory == before) return copy;
  delete copy;
  PolyGraf::SetLastStatus(PolyGraf::StatusFailed);
  return nullptr;
}
}  // namespace

void PEPoly::GenVecFills(const GmPoint& origin, double angle, long spacing, bool alongY, PEList& out) const {
  const bool translate = origin != GmPoint(0, 0);
  const bool rotate = std::fabs(angle) >= kEps;
  PolyGraf::SetLastStatus(PolyGraf::StatusOk);
  PEPoly* copy = nullptr;
  double p = double(spacing);
  if (translate || rotate) {
    copy = FrameCopy(*this, origin, rotate ? angle : 0.0);
    if (!copy) return;
    if (rotate)
      p = alongY ? std::fabs(spacing * std::cos(angle * GmDegToRad)) : std::fabs(spacing * std::sin(angle * GmDegToRad));
  }
  if (p < kMinFillSpacing) {
    delete copy;
    return;
  }
  PolyGraf::Start();
  {
    PolyGraf g(nullptr, true);
    g.GenFills(copy ? copy : this, p, out);
  }
  PolyGraf::Close();
  delete copy;
  if (rotate) out.Rotate(angle);
  if (translate) out.Move(origin);
}

void PEPoly::GenDcodeFills(const GmPoint& origin, const GmPoint& grid, PEList& out) const {
  const bool translate = origin != GmPoint(0, 0);
  PolyGraf::SetLastStatus(PolyGraf::StatusOk);
  PEPoly* copy = nullptr;
  if (translate) {
    copy = FrameCopy(*this, origin, 0.0);
    if (!copy) return;
  }
  PEList rows;
  PolyGraf::Start();
  {
    PolyGraf g(nullptr, true);
    g.GenFills(copy ? copy : this, double(grid.y), rows);
  }
  PolyGraf::Close();
  delete copy;
  const int64_t gx = grid.x;
  // A flash that cannot be had fails the fill as a whole: the flashes
  // appended so far go again, so no partial fill passes for a whole one.
  PEGeom* const kept = out.GetLast();
  bool failed = false;
  while (PEGeom* s = rows.Yank()) {
    GmBbox b = s->Bounds();
    delete s;
    // Flashes at multiples of the step strictly inside the row.
    int64_t x = gx * (int64_t(b.Left()) / gx);
    while (x > b.Left()) x -= gx;
    while (x <= b.Left()) x += gx;
    for (; x < b.Right() && !failed; x += gx) {
      PEVertex* v = new PEVertex(static_cast<int32_t>(x), b.Top(), GmVertex::VtxPlain);
      if (v)
        out.Add(v);
      else
        failed = true;
    }
  }
  if (failed) {
    while (out.GetLast() != kept) delete out.Remove(out.GetLast());
    PolyGraf::SetLastStatus(PolyGraf::StatusFailed);
    return;
  }
  if (translate) out.Move(origin);
}
