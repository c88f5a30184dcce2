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

// ---- data of the curve classes ---------------------------------------------

PEBezier::PEBezier(const GmPoint& p0, const GmPoint& p1, const GmPoint& p2, const GmPoint& p3) {
  end[0] = GmVertex(p0, GmVertex::VtxPlain);
  inner[0] = GmVertex(p1, GmVertex::VtxBezier);
  inner[1] = GmVertex(p2, GmVertex::VtxBezier);
  end[1] = GmVertex(p3, GmVertex::VtxPlain);
}

GmPoint PEBezier::GetCntrlPt(int i) const {
  if (i == 0) return end[0].GetLoc();
  if (i == 1) return inner[0].GetLoc();
  if (i == 2) return inner[1].GetLoc();
  return end[1].GetLoc();
}

int PEBezier::GetDefVtxs(GmVertex out[5]) const {
  out[0] = end[0];
  out[1] = inner[0];
  out[2] = inner[1];
  out[3] = end[1];
  return 4;
}

PEEllarc::PEEllarc(const GmPoint& c, long majorR, long minorR, const GmPoint& s, const GmPoint& e, double angle,
                   zem_CLOCKDIR d)
    : PESeg(GmVertex(s, GmVertex::VtxPlain), GmVertex(e, GmVertex::VtxPlain)),
      centre(c),
      major(static_cast<int32_t>(majorR)),
      minor(static_cast<int32_t>(minorR)),
      majorAngle(angle),
      dir(d) {}

PEEllarc::PEEllarc(const GmPoint& s, const GmPoint& c, const GmPoint& radii, const GmPoint& angleDir,
                   const GmPoint& e)
    : PEEllarc(c, radii.x, radii.y, s, e, angleDir.x * 1e-6, angleDir.y == zem_CKW ? zem_CKW : zem_CCW) {}

int PEEllarc::GetDefVtxs(GmVertex out[5]) const {
  out[0] = end[0];
  out[1] = GmVertex(centre, GmVertex::VtxEllArc);
  out[2] = GmVertex(GmPoint(major, minor), GmVertex::VtxEllArc);
  out[3] = GmVertex(GmPoint(pe::Trn(majorAngle * 1000000.0), dir), GmVertex::VtxEllArc);
  out[4] = end[1];
  return 5;
}

PEEllipse::PEEllipse(const GmBbox& box, zem_CLOCKDIR d) : dir(d) {
  centre = GmPoint(static_cast<int32_t>((int64_t(box.Left()) + box.Right()) / 2),
                   static_cast<int32_t>((int64_t(box.Bottom()) + box.Top()) / 2));
  major = box.Right() - centre.x;
  minor = box.Top() - centre.y;
}

// ---- curve geometry -----------------------------------------------------------

GmBbox PEBezier::ApproxBounds() const {
  zem_Undefined("PEBezier::ApproxBounds");
  return GmBbox();
}

GmBbox PEBezier::Bounds() const {
  zem_Undefined("PEBezier::Bounds");
  return GmBbox();
}

GmBbox PEBezier::Extremes(GmPoint&, GmPoint&, GmPoint&, GmPoint&) const {
  zem_Undefined("PEBezier::Extremes");
  return GmBbox();
}

PEGeom* PEBezier::Transform(const GmMatrix&) const {
  zem_Undefined("PEBezier::Transform");
  return nullptr;
}

void PEBezier::UniformTransform(const GmMatrix&) {
  zem_Undefined("PEBezier::UniformTransform");
}

void PEBezier::Move(const GmPoint&) {
  zem_Undefined("PEBezier::Move");
}

void PEBezier::Rotate(double) {
  zem_Undefined("PEBezier::Rotate");
}

void PEBezier::Mirror(const GmPoint&, zem_AXIS) {
  zem_Undefined("PEBezier::Mirror");
}

void PEBezier::Scale(double) {
  zem_Undefined("PEBezier::Scale");
}

PEGeom* PEBezier::Scale(double, double) const {
  zem_Undefined("PEBezier::Scale");
  return nullptr;
}

void PEBezier::Reverse() {
  zem_Undefined("PEBezier::Reverse");
}

bool PEBezier::Valid() const {
  zem_Undefined("PEBezier::Valid");
  return false;
}

void PEBezier::Cleanup() {
  zem_Undefined("PEBezier::Cleanup");
}

PEGeom* PEBezier::Sectorize(double) const {
  zem_Undefined("PEBezier::Sectorize");
  return nullptr;
}

int PEBezier::MakeEdges(PEList&) const {
  zem_Undefined("PEBezier::MakeEdges");
  return 0;
}

int PEBezier::MakeMonotoneEdges(PEList&) const {
  zem_Undefined("PEBezier::MakeMonotoneEdges");
  return 0;
}

int PEBezier::MakePoly(long, CornerStyle_T, EndCapStyle_T, PEList&) const {
  zem_Undefined("PEBezier::MakePoly");
  return 0;
}

int PEBezier::Offset(double, CornerStyle_T, PEList&) const {
  zem_Undefined("PEBezier::Offset");
  return 0;
}

bool PEBezier::GetSegMidPoint(const GmPoint&, const GmPoint&, GmPoint&, GmPoint*) const {
  zem_Undefined("PEBezier::GetSegMidPoint");
  return false;
}

bool PEBezier::GetTangentPoint(const GmPoint&, const GmPoint&, GmPoint&, GmPoint*) const {
  zem_Undefined("PEBezier::GetTangentPoint");
  return false;
}

bool PEBezier::GetNearestPoint(const GmPoint&, const GmPoint&, GmPoint&, GmPoint*) const {
  zem_Undefined("PEBezier::GetNearestPoint");
  return false;
}

bool PEBezier::GetPerpendicularPoint(const GmPoint&, const GmPoint&, GmPoint&, GmPoint*) const {
  zem_Undefined("PEBezier::GetPerpendicularPoint");
  return false;
}

void PEBezier::Dump(std::ostream&, int) const {
  zem_Undefined("PEBezier::Dump");
}

void PEBezier::SaveContents(std::ostream&, int) const {
  zem_Undefined("PEBezier::SaveContents");
}

bool PEBezier::ReadContents(std::istream&) {
  zem_Undefined("PEBezier::ReadContents");
  return false;
}

double PEBezier::PointProject(const GmPoint&) const {
  zem_Undefined("PEBezier::PointProject");
  return 0.0;
}

double PEBezier::PointInvert(const GmPoint&) const {
  zem_Undefined("PEBezier::PointInvert");
  return 0.0;
}

GmDPoint PEBezier::EndTangent(EndLoc) const {
  zem_Undefined("PEBezier::EndTangent");
  return GmDPoint();
}

GmDPoint PEBezier::GetTangent(double) const {
  zem_Undefined("PEBezier::GetTangent");
  return GmDPoint();
}

GmDPoint PEBezier::EndNormal(EndLoc) const {
  zem_Undefined("PEBezier::EndNormal");
  return GmDPoint();
}

double PEBezier::EndCurvature(EndLoc) const {
  zem_Undefined("PEBezier::EndCurvature");
  return 0.0;
}

bool PEBezier::OffsetEnds(double, GmDPoint&, GmDPoint&) const {
  zem_Undefined("PEBezier::OffsetEnds");
  return false;
}

GmPoint PEBezier::Evaluate(double) const {
  zem_Undefined("PEBezier::Evaluate");
  return GmPoint();
}

int PEBezier::PointOnSeg(const GmPoint&, double) const {
  zem_Undefined("PEBezier::PointOnSeg");
  return 0;
}

bool PEBezier::GetYIntercept(double, double&) const {
  zem_Undefined("PEBezier::GetYIntercept");
  return false;
}

bool PEBezier::IsFlat(double) const {
  zem_Undefined("PEBezier::IsFlat");
  return false;
}

PESeg* PEBezier::ParSplit(double, bool) {
  zem_Undefined("PEBezier::ParSplit");
  return nullptr;
}

PESeg* PEBezier::IntSplit(double&) {
  zem_Undefined("PEBezier::IntSplit");
  return nullptr;
}

bool PEBezier::Join(const PESeg*) {
  zem_Undefined("PEBezier::Join");
  return false;
}

bool PEBezier::IsIdentical(const PESeg*) const {
  zem_Undefined("PEBezier::IsIdentical");
  return false;
}

bool PEBezier::DoIsIdentical(const PEBezier*) const {
  zem_Undefined("PEBezier::DoIsIdentical");
  return false;
}

bool PEBezier::DoIsIdentical(const PEEllarc*) const {
  zem_Undefined("PEBezier::DoIsIdentical");
  return false;
}

bool PEBezier::DoIsIdentical(const PEArc*) const {
  zem_Undefined("PEBezier::DoIsIdentical");
  return false;
}

bool PEBezier::DoIsIdentical(const PESeg*) const {
  zem_Undefined("PEBezier::DoIsIdentical");
  return false;
}

GmBbox PEBezier::BoundsIfTapered(long, long) const {
  zem_Undefined("PEBezier::BoundsIfTapered");
  return GmBbox();
}

int PEBezier::OffsetEdges(double, CornerStyle_T, PEList&, PEList*) const {
  zem_Undefined("PEBezier::OffsetEdges");
  return 0;
}

double PEBezier::DistToSeg(const PESeg*, GmPoint&, GmPoint&) const {
  zem_Undefined("PEBezier::DistToSeg");
  return 0.0;
}

int PEBezier::EndCurvatureSign(EndLoc) const {
  zem_Undefined("PEBezier::EndCurvatureSign");
  return 0;
}

double PEBezier::DistToArc(const PEArc*, GmPoint&, GmPoint&) const {
  zem_Undefined("PEBezier::DistToArc");
  return 0.0;
}

double PEBezier::DistToBezier(const PEBezier*, GmPoint&, GmPoint&) const {
  zem_Undefined("PEBezier::DistToBezier");
  return 0.0;
}

double PEBezier::DistToEllarc(const PEEllarc*, GmPoint&, GmPoint&) const {
  zem_Undefined("PEBezier::DistToEllarc");
  return 0.0;
}

bool PEBezier::CheckIfMonotone(double&) const {
  zem_Undefined("PEBezier::CheckIfMonotone");
  return false;
}

int PEBezier::IntersectSeg(const PESeg&, GmPoint*, double*, double*) const {
  zem_Undefined("PEBezier::IntersectSeg");
  return 0;
}

int PEBezier::IntersectArc(const PEArc&, GmPoint*, double*, double*) const {
  zem_Undefined("PEBezier::IntersectArc");
  return 0;
}

int PEBezier::IntersectEllarc(const PEEllarc&, GmPoint*, double*, double*) const {
  zem_Undefined("PEBezier::IntersectEllarc");
  return 0;
}

int PEBezier::IntersectBezier(const PEBezier&, GmPoint*, double*, double*, bool&) const {
  zem_Undefined("PEBezier::IntersectBezier");
  return 0;
}

GmDPoint PEBezier::Differentiate(int, double) const {
  zem_Undefined("PEBezier::Differentiate");
  return GmDPoint();
}

int PEBezier::Analyze(double&, double) const {
  zem_Undefined("PEBezier::Analyze");
  return 0;
}

GmBbox PEEllarc::ApproxBounds() const {
  zem_Undefined("PEEllarc::ApproxBounds");
  return GmBbox();
}

GmBbox PEEllarc::Bounds() const {
  zem_Undefined("PEEllarc::Bounds");
  return GmBbox();
}

GmBbox PEEllarc::Extremes(GmPoint&, GmPoint&, GmPoint&, GmPoint&) const {
  zem_Undefined("PEEllarc::Extremes");
  return GmBbox();
}

PEGeom* PEEllarc::Transform(const GmMatrix&) const {
  zem_Undefined("PEEllarc::Transform");
  return nullptr;
}

void PEEllarc::UniformTransform(const GmMatrix&) {
  zem_Undefined("PEEllarc::UniformTransform");
}

void PEEllarc::Move(const GmPoint&) {
  zem_Undefined("PEEllarc::Move");
}

void PEEllarc::Rotate(double) {
  zem_Undefined("PEEllarc::Rotate");
}

void PEEllarc::Mirror(const GmPoint&, zem_AXIS) {
  zem_Undefined("PEEllarc::Mirror");
}

void PEEllarc::Scale(double) {
  zem_Undefined("PEEllarc::Scale");
}

PEGeom* PEEllarc::Scale(double, double) const {
  zem_Undefined("PEEllarc::Scale");
  return nullptr;
}

void PEEllarc::Reverse() {
  zem_Undefined("PEEllarc::Reverse");
}

bool PEEllarc::Valid() const {
  zem_Undefined("PEEllarc::Valid");
  return false;
}

void PEEllarc::Cleanup() {
  zem_Undefined("PEEllarc::Cleanup");
}

PEGeom* PEEllarc::Sectorize(double) const {
  zem_Undefined("PEEllarc::Sectorize");
  return nullptr;
}

int PEEllarc::MakeEdges(PEList&) const {
  zem_Undefined("PEEllarc::MakeEdges");
  return 0;
}

int PEEllarc::MakeMonotoneEdges(PEList&) const {
  zem_Undefined("PEEllarc::MakeMonotoneEdges");
  return 0;
}

int PEEllarc::MakePoly(long, CornerStyle_T, EndCapStyle_T, PEList&) const {
  zem_Undefined("PEEllarc::MakePoly");
  return 0;
}

int PEEllarc::Offset(double, CornerStyle_T, PEList&) const {
  zem_Undefined("PEEllarc::Offset");
  return 0;
}

bool PEEllarc::GetSegMidPoint(const GmPoint&, const GmPoint&, GmPoint&, GmPoint*) const {
  zem_Undefined("PEEllarc::GetSegMidPoint");
  return false;
}

bool PEEllarc::GetTangentPoint(const GmPoint&, const GmPoint&, GmPoint&, GmPoint*) const {
  zem_Undefined("PEEllarc::GetTangentPoint");
  return false;
}

bool PEEllarc::GetNearestPoint(const GmPoint&, const GmPoint&, GmPoint&, GmPoint*) const {
  zem_Undefined("PEEllarc::GetNearestPoint");
  return false;
}

bool PEEllarc::GetPerpendicularPoint(const GmPoint&, const GmPoint&, GmPoint&, GmPoint*) const {
  zem_Undefined("PEEllarc::GetPerpendicularPoint");
  return false;
}

void PEEllarc::Dump(std::ostream&, int) const {
  zem_Undefined("PEEllarc::Dump");
}

void PEEllarc::SaveContents(std::ostream&, int) const {
  zem_Undefined("PEEllarc::SaveContents");
}

bool PEEllarc::ReadContents(std::istream&) {
  zem_Undefined("PEEllarc::ReadContents");
  return false;
}

double PEEllarc::PointProject(const GmPoint&) const {
  zem_Undefined("PEEllarc::PointProject");
  return 0.0;
}

double PEEllarc::PointInvert(const GmPoint&) const {
  zem_Undefined("PEEllarc::PointInvert");
  return 0.0;
}

GmDPoint PEEllarc::EndTangent(EndLoc) const {
  zem_Undefined("PEEllarc::EndTangent");
  return GmDPoint();
}

GmDPoint PEEllarc::GetTangent(double) const {
  zem_Undefined("PEEllarc::GetTangent");
  return GmDPoint();
}

GmDPoint PEEllarc::EndNormal(EndLoc) const {
  zem_Undefined("PEEllarc::EndNormal");
  return GmDPoint();
}

double PEEllarc::EndCurvature(EndLoc) const {
  zem_Undefined("PEEllarc::EndCurvature");
  return 0.0;
}

bool PEEllarc::OffsetEnds(double, GmDPoint&, GmDPoint&) const {
  zem_Undefined("PEEllarc::OffsetEnds");
  return false;
}

GmPoint PEEllarc::Evaluate(double) const {
  zem_Undefined("PEEllarc::Evaluate");
  return GmPoint();
}

int PEEllarc::PointOnSeg(const GmPoint&, double) const {
  zem_Undefined("PEEllarc::PointOnSeg");
  return 0;
}

bool PEEllarc::GetYIntercept(double, double&) const {
  zem_Undefined("PEEllarc::GetYIntercept");
  return false;
}

bool PEEllarc::IsFlat(double) const {
  zem_Undefined("PEEllarc::IsFlat");
  return false;
}

PESeg* PEEllarc::ParSplit(double, bool) {
  zem_Undefined("PEEllarc::ParSplit");
  return nullptr;
}

PESeg* PEEllarc::IntSplit(double&) {
  zem_Undefined("PEEllarc::IntSplit");
  return nullptr;
}

bool PEEllarc::Join(const PESeg*) {
  zem_Undefined("PEEllarc::Join");
  return false;
}

bool PEEllarc::IsIdentical(const PESeg*) const {
  zem_Undefined("PEEllarc::IsIdentical");
  return false;
}

bool PEEllarc::DoIsIdentical(const PEBezier*) const {
  zem_Undefined("PEEllarc::DoIsIdentical");
  return false;
}

bool PEEllarc::DoIsIdentical(const PEEllarc*) const {
  zem_Undefined("PEEllarc::DoIsIdentical");
  return false;
}

bool PEEllarc::DoIsIdentical(const PEArc*) const {
  zem_Undefined("PEEllarc::DoIsIdentical");
  return false;
}

bool PEEllarc::DoIsIdentical(const PESeg*) const {
  zem_Undefined("PEEllarc::DoIsIdentical");
  return false;
}

GmBbox PEEllarc::BoundsIfTapered(long, long) const {
  zem_Undefined("PEEllarc::BoundsIfTapered");
  return GmBbox();
}

int PEEllarc::OffsetEdges(double, CornerStyle_T, PEList&, PEList*) const {
  zem_Undefined("PEEllarc::OffsetEdges");
  return 0;
}

double PEEllarc::DistToSeg(const PESeg*, GmPoint&, GmPoint&) const {
  zem_Undefined("PEEllarc::DistToSeg");
  return 0.0;
}

double PEEllarc::EndParameter(EndLoc) const {
  zem_Undefined("PEEllarc::EndParameter");
  return 0.0;
}

void PEEllarc::ParameterRange(double&, double&) const {
  zem_Undefined("PEEllarc::ParameterRange");
}

bool PEEllarc::ParInRange(double) const {
  zem_Undefined("PEEllarc::ParInRange");
  return false;
}

bool PEEllarc::ParsEqual(double, double) const {
  zem_Undefined("PEEllarc::ParsEqual");
  return false;
}

bool PEEllarc::ParPrecedes(double, double) const {
  zem_Undefined("PEEllarc::ParPrecedes");
  return false;
}

double PEEllarc::DistToPoint(const GmPoint&, bool, GmPoint*) const {
  zem_Undefined("PEEllarc::DistToPoint");
  return 0.0;
}

double PEEllarc::GetLength() const {
  zem_Undefined("PEEllarc::GetLength");
  return 0.0;
}

bool PEEllarc::GetCenterPoint(const GmPoint&, const GmPoint&, GmPoint&, GmPoint*) const {
  zem_Undefined("PEEllarc::GetCenterPoint");
  return false;
}

double PEEllarc::DistToArc(const PEArc*, GmPoint&, GmPoint&) const {
  zem_Undefined("PEEllarc::DistToArc");
  return 0.0;
}

double PEEllarc::DistToEllarc(const PEEllarc*, GmPoint&, GmPoint&) const {
  zem_Undefined("PEEllarc::DistToEllarc");
  return 0.0;
}

bool PEEllarc::CheckIfMonotone(double&) const {
  zem_Undefined("PEEllarc::CheckIfMonotone");
  return false;
}

int PEEllarc::IntersectSeg(const PESeg&, GmPoint*, double*, double*) const {
  zem_Undefined("PEEllarc::IntersectSeg");
  return 0;
}

int PEEllarc::IntersectArc(const PEArc&, GmPoint*, double*, double*) const {
  zem_Undefined("PEEllarc::IntersectArc");
  return 0;
}

int PEEllarc::IntersectEllarc(const PEEllarc&, GmPoint*, double*, double*, bool&) const {
  zem_Undefined("PEEllarc::IntersectEllarc");
  return 0;
}

PEEllipse* PEEllarc::AssocEllipse() const {
  zem_Undefined("PEEllarc::AssocEllipse");
  return nullptr;
}

GmBbox PEEllipse::ApproxBounds() const {
  zem_Undefined("PEEllipse::ApproxBounds");
  return GmBbox();
}

GmBbox PEEllipse::Bounds() const {
  zem_Undefined("PEEllipse::Bounds");
  return GmBbox();
}

GmBbox PEEllipse::Extremes(GmPoint&, GmPoint&, GmPoint&, GmPoint&) const {
  zem_Undefined("PEEllipse::Extremes");
  return GmBbox();
}

PEGeom* PEEllipse::Transform(const GmMatrix&) const {
  zem_Undefined("PEEllipse::Transform");
  return nullptr;
}

void PEEllipse::UniformTransform(const GmMatrix&) {
  zem_Undefined("PEEllipse::UniformTransform");
}

void PEEllipse::Move(const GmPoint&) {
  zem_Undefined("PEEllipse::Move");
}

void PEEllipse::Rotate(double) {
  zem_Undefined("PEEllipse::Rotate");
}

void PEEllipse::Mirror(const GmPoint&, zem_AXIS) {
  zem_Undefined("PEEllipse::Mirror");
}

void PEEllipse::Scale(double) {
  zem_Undefined("PEEllipse::Scale");
}

PEGeom* PEEllipse::Scale(double, double) const {
  zem_Undefined("PEEllipse::Scale");
  return nullptr;
}

void PEEllipse::Reverse() {
  zem_Undefined("PEEllipse::Reverse");
}

bool PEEllipse::Valid() const {
  zem_Undefined("PEEllipse::Valid");
  return false;
}

void PEEllipse::Cleanup() {
  zem_Undefined("PEEllipse::Cleanup");
}

PEGeom* PEEllipse::Sectorize(double) const {
  zem_Undefined("PEEllipse::Sectorize");
  return nullptr;
}

int PEEllipse::MakeEdges(PEList&) const {
  zem_Undefined("PEEllipse::MakeEdges");
  return 0;
}

int PEEllipse::MakeMonotoneEdges(PEList&) const {
  zem_Undefined("PEEllipse::MakeMonotoneEdges");
  return 0;
}

int PEEllipse::MakePoly(long, CornerStyle_T, EndCapStyle_T, PEList&) const {
  zem_Undefined("PEEllipse::MakePoly");
  return 0;
}

int PEEllipse::Offset(double, CornerStyle_T, PEList&) const {
  zem_Undefined("PEEllipse::Offset");
  return 0;
}

double PEEllipse::DistToPoint(const GmPoint&, bool, GmPoint*) const {
  zem_Undefined("PEEllipse::DistToPoint");
  return 0.0;
}

bool PEEllipse::GetTangentPoint(const GmPoint&, const GmPoint&, GmPoint&, GmPoint*) const {
  zem_Undefined("PEEllipse::GetTangentPoint");
  return false;
}

bool PEEllipse::GetNearestPoint(const GmPoint&, const GmPoint&, GmPoint&, GmPoint*) const {
  zem_Undefined("PEEllipse::GetNearestPoint");
  return false;
}

bool PEEllipse::GetCenterPoint(const GmPoint&, const GmPoint&, GmPoint&, GmPoint*) const {
  zem_Undefined("PEEllipse::GetCenterPoint");
  return false;
}

bool PEEllipse::GetPerpendicularPoint(const GmPoint&, const GmPoint&, GmPoint&, GmPoint*) const {
  zem_Undefined("PEEllipse::GetPerpendicularPoint");
  return false;
}

double PEEllipse::GetLength() const {
  zem_Undefined("PEEllipse::GetLength");
  return 0.0;
}

double PEEllipse::GetArea() const {
  zem_Undefined("PEEllipse::GetArea");
  return 0.0;
}

bool PEEllipse::Contains(const GmPoint&, double) const {
  zem_Undefined("PEEllipse::Contains");
  return false;
}

void PEEllipse::Dump(std::ostream&, int) const {
  zem_Undefined("PEEllipse::Dump");
}

void PEEllipse::SaveContents(std::ostream&, int) const {
  zem_Undefined("PEEllipse::SaveContents");
}

bool PEEllipse::ReadContents(std::istream&) {
  zem_Undefined("PEEllipse::ReadContents");
  return false;
}

bool PEEllipse::GetCenterPoint(GmPoint&) const {
  zem_Undefined("PEEllipse::GetCenterPoint");
  return false;
}

GmPoint PEEllipse::Evaluate(double) const {
  zem_Undefined("PEEllipse::Evaluate");
  return GmPoint();
}
