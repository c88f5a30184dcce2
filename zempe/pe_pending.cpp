// Bodies that wait for the curve toolkit (Bezier pieces, elliptical arcs,
// ellipses), the line stroker, the fill generators and the boolean engine.
// Each one reports itself through zem_Undefined and answers failure (null, 0,
// false or an empty box); `grep -c zem_Undefined` counts what is left.
#include <istream>
#include <ostream>

#include "pe_curves.h"
#include "pe_line.h"
#include "pe_polygraf.h"
#include "pe_util.h"

// ---- line stroking and offsets ---------------------------------------------------

int PELine::MakePoly(long, CornerStyle_T, EndCapStyle_T, PEList&) const {
  zem_Undefined("PELine::MakePoly");
  return 0;
}

int PELine::Offset(double, CornerStyle_T, PEList&) const {
  zem_Undefined("PELine::Offset");
  return 0;
}

int PELine::OffsetEdges(double, CornerStyle_T, PEList&, PEList*) const {
  zem_Undefined("PELine::OffsetEdges");
  return 0;
}

int PELine::MillOffset(double, CornerStyle_T, PEList&) const {
  zem_Undefined("PELine::MillOffset");
  return 0;
}

PEPoly* PELine::TraceToPolygon(double, CornerStyle_T, EndCapStyle_T, ClosedStyle_T) const {
  zem_Undefined("PELine::TraceToPolygon");
  return nullptr;
}

int PELine::TraceToPolygonEdges(double, CornerStyle_T, EndCapStyle_T, ClosedStyle_T, PEList&, PEList*) const {
  zem_Undefined("PELine::TraceToPolygonEdges");
  return 0;
}

// ---- polygon fills --------------------------------------------------------------

void PEPoly::GenVecFills(const GmPoint&, double, long, bool, PEList&) const { zem_Undefined("PEPoly::GenVecFills"); }

void PEPoly::GenDcodeFills(const GmPoint&, const GmPoint&, PEList&) const { zem_Undefined("PEPoly::GenDcodeFills"); }

// ---- boolean engine ----------------------------------------------------------------

PolyGraf::PolyGraf(MeterFunc) { zem_Undefined("PolyGraf::PolyGraf"); }

PolyGraf::~PolyGraf() = default;

void PolyGraf::Start() { zem_Undefined("PolyGraf::Start"); }

void PolyGraf::Close() { zem_Undefined("PolyGraf::Close"); }

void PolyGraf::SetMeterCallback(MeterFunc) { zem_Undefined("PolyGraf::SetMeterCallback"); }

void PolyGraf::Combine(const PEGeom*, const PEGeom*, PolyGraf_Op, PEList&) { zem_Undefined("PolyGraf::Combine"); }

void PolyGraf::MergeEdgesIntoPoly(PEList*, PEList*, bool, PEList&) { zem_Undefined("PolyGraf::MergeEdgesIntoPoly"); }

void PolyGraf::MergeEdgesIntoLine(PEList*, PEList*, bool, PEList&) { zem_Undefined("PolyGraf::MergeEdgesIntoLine"); }

void PolyGraf::GenFills(const PEGeom*, double, PEList&) { zem_Undefined("PolyGraf::GenFills"); }
