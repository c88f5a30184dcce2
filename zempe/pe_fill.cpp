// Polygon fills for output: parallel strokes at an angle and spacing, and
// flash positions on a grid. The horizontal scan work is the boolean
// engine's fill sweep; this file turns the fill frame and places flashes.
#include "pe_line.h"
#include "pe_list.h"
#include "pe_polygraf.h"
#include "pe_util.h"

using namespace pe;

namespace {
// Strokes closer than this across (0.1 mil) would flood the output: such a
// fill is refused.
constexpr double kMinFillSpacing = 1270.0;
}  // namespace

void PEPoly::GenVecFills(const GmPoint& origin, double angle, long spacing, bool alongY, PEList& out) const {
  const bool translate = origin != GmPoint(0, 0);
  const bool rotate = std::fabs(angle) >= kEps;
  PEPoly* copy = nullptr;
  double p = double(spacing);
  if (translate || rotate) {
    copy = static_cast<PEPoly*>(Copy());
    if (!copy) return;
    if (translate) copy->Move(GmPoint(-origin.x, -origin.y));
    if (rotate) {
      copy->Rotate(360.0 - angle);
      p = alongY ? std::fabs(spacing * std::cos(angle * GmDegToRad)) : std::fabs(spacing * std::sin(angle * GmDegToRad));
    }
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
  PEPoly* copy = nullptr;
  if (translate) {
    copy = static_cast<PEPoly*>(Copy());
    if (!copy) return;
    copy->Move(GmPoint(-origin.x, -origin.y));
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
  while (PEGeom* s = rows.Yank()) {
    GmBbox b = s->Bounds();
    delete s;
    // Flashes at multiples of the step strictly inside the row.
    int64_t x = gx * (int64_t(b.Left()) / gx);
    while (x > b.Left()) x -= gx;
    while (x <= b.Left()) x += gx;
    for (; x < b.Right(); x += gx)
      if (PEVertex* v = new PEVertex(static_cast<int32_t>(x), b.Top(), GmVertex::VtxPlain)) out.Add(v);
  }
  if (translate) out.Move(origin);
}
