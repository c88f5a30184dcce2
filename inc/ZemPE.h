// The flat interface of the polygon engine: plain functions through which the
// main program starts and closes the engine, builds, walks and queries
// geometries, combines, offsets and strokes them, and deletes what it was
// handed. Geometries cross as opaque PEGeom handles; points as cs_POINTREC.
//
// Ownership: every handle returned by a creation function, by ZemPE_Copy, by
// an operation or by a yank or remove belongs to the caller until it is
// deleted with ZemPE_DeleteGeom or handed to a function that consumes it.
// Handles returned by the walk functions stay owned by their container.
#pragma once

#include "GmPoint.h"
#include "pe_geom.h"

class PEList;
class PEListScan;
class PELineSegScan;

// A point in database units, x then y.
struct cs_POINTREC {
  long x;
  long y;
};

using ZemPE_MeterFunc = int (*)(int);

// How the last operation ended (a boolean, offset, stroke, sectorize, query,
// copy, a polygon's fill or a read of saved text; the walks and the building
// functions leave it alone). An
// operation that was cancelled by the meter or ran out of memory returns
// null, 0 or nothing, and appends nothing, exactly as an empty result does;
// this status tells them apart.
enum ZemPE_Status : int { ZemPE_StatusOk = 0, ZemPE_StatusCancelled = 1, ZemPE_StatusFailed = 2 };

// ---- life cycle -----------------------------------------------------------------
void ZemPE_StartZemPE();
void ZemPE_CloseZemPE();
void ZemPE_SetMeterCallback(ZemPE_MeterFunc meter);
ZemPE_Status ZemPE_GetLastStatus();

// ---- creation -------------------------------------------------------------------
PEGeom* ZemPE_NewPELine();
PEGeom* ZemPE_NewPEPoly();
PEGeom* ZemPE_NewPEList();
PEGeom* ZemPE_NewPECircle(cs_POINTREC centre, long radius, zem_CLOCKDIR dir);
PEGeom* ZemPE_NewPEEllipse(cs_POINTREC centre, long majorRadius, long minorRadius, double majorAngle,
                           zem_CLOCKDIR dir);

// ---- building lines and polygons ---------------------------------------------------
int ZemPE_AddVtx(PEGeom* line, long x, long y);
int ZemPE_AddArcToLine(PEGeom* line, long cx, long cy, long radius, long sx, long sy, long ex, long ey,
                       zem_CLOCKDIR dir);
int ZemPE_AddArc3PToLine(PEGeom* line, long sx, long sy, long mx, long my, long ex, long ey);
int ZemPE_ClosePoly(PEGeom* line);

// ---- voids ---------------------------------------------------------------------------
int ZemPE_AddVoidLine(PEGeom* poly, PEGeom* geom);
int ZemPE_AddVoidCircle(PEGeom* poly, long cx, long cy, long radius);
int ZemPE_AddVoid(PEGeom* poly, PEGeom* geom, PEGeom** islands);
int ZemPE_AddVoids(PEGeom* poly, PEGeom* geom, PEGeom** islands);
int ZemPE_HasVoids(PEGeom* geom);
PEGeom* ZemPE_VoidList(PEGeom* poly);
PEGeom* ZemPE_FirstVoid(PEGeom* poly);
PEGeom* ZemPE_NextVoid(PEGeom* v);
PEGeom* ZemPE_DeleteVoids(PEGeom* geom);

// ---- lists -----------------------------------------------------------------------------
int ZemPE_AddGeom(PEGeom* list, PEGeom* geom);
int ZemPE_Remove(PEGeom* list, PEGeom* member);
PEGeom* ZemPE_YankGeom(PEGeom* list);
int ZemPE_Join(PEGeom* first, PEGeom* second, int deleteSecond);
long ZemPE_GetListSize(PEGeom* list);
PEGeom* ZemPE_FirstGeom(PEGeom* list);
PEGeom* ZemPE_LastGeom(PEGeom* list);
PEGeom* ZemPE_NextGeom(PEGeom* member);
PEListScan* ZemPE_StartListScan(PEGeom* list);
PEGeom* ZemPE_NextListMember(PEListScan* scan);
PEGeom* ZemPE_ExtractPolyFromSinglePolyList(PEGeom* list);

// ---- vertices and segments of a line ----------------------------------------------------
PEGeom* ZemPE_FirstVtx(PEGeom* line);
PEGeom* ZemPE_LastVtx(PEGeom* line);
PEGeom* ZemPE_NextVtx(PEGeom* vtx);
void ZemPE_GetVtxLoc(PEGeom* vtx, cs_POINTREC* out);
cs_POINTREC ZemPE_PEVertex2Pt(PEGeom* vtx);
PELineSegScan* ZemPE_StartSegScan(PEGeom* line);
int ZemPE_NextSegment(PELineSegScan* scan, cs_POINTREC* start, cs_POINTREC* end, cs_POINTREC* centre, long* radius,
                      zem_CLOCKDIR* dir);

// ---- queries -----------------------------------------------------------------------------
PETypeId ZemPE_GetGeomType(PEGeom* geom);
int ZemPE_HasCurve(PEGeom* geom);
void ZemPE_GetBounds(PEGeom* geom, cs_POINTREC* lowerLeft, cs_POINTREC* upperRight);
void ZemPE_GetSeg(PEGeom* seg, cs_POINTREC* start, cs_POINTREC* end);
void ZemPE_GetRect(PEGeom* rect, cs_POINTREC corners[4]);
int ZemPE_RectIsAxisAligned(PEGeom* rect);
void ZemPE_GetArc(PEGeom* arc, cs_POINTREC* centre, long* radius, cs_POINTREC* first, cs_POINTREC* second);
void ZemPE_GetCircle(PEGeom* circle, cs_POINTREC* centre, long* radius);
zem_CLOCKDIR ZemPE_PolyDirection(PEGeom* geom);

// ---- copy, reverse, delete, save ------------------------------------------------------------
PEGeom* ZemPE_Copy(PEGeom* geom);
void ZemPE_Reverse(PEGeom* geom);
void ZemPE_DeleteGeom(PEGeom* geom);
void ZemPE_DeleteGeom(PEListScan* scan);
void ZemPE_DeleteGeom(PELineSegScan* scan);
void ZemPE_CloseListScan(PEListScan* scan);
void ZemPE_CloseSegScan(PELineSegScan* scan);
void ZemPE_Save(PEGeom* geom, const char* fileName);

// ---- booleans ----------------------------------------------------------------------------------
PEList* ZemPE_Merge(PEGeom* list, int consume);
PEList* ZemPE_Subtract(PEGeom* a, PEGeom* b);
PEList* ZemPE_Overlap(PEGeom* a, PEGeom* b);
PEList* ZemPE_Xor(PEGeom* a, PEGeom* b);

// ---- offsets and tool paths ------------------------------------------------------------------------
PEList* ZemPE_OverUnderPoly(PEGeom* geom, long d, int corner, int offsetVoids);
PEList* ZemPE_OffsetLine(PEGeom* geom, long d, int corner);
PEGeom* ZemPE_OffsetLineToLine(PEGeom* line, long d, int corner);
PEList* ZemPE_MillOffsetLine(PEGeom* geom, long d, int corner);

// ---- strokes into polygons (appended to a list) -------------------------------------------------------
void ZemPE_LineToPoly(PEGeom* list, PEGeom* line, long width, int corner);
void ZemPE_AddLineAsPanels(PEGeom* list, PEGeom* line, long width);
void ZemPE_AddLineWithRect(PEGeom* list, PEGeom* line, long width, long height);
void ZemPE_AddRect(PEGeom* list, long x1, long y1, long x2, long y2, long width, long height, int rectPen,
                   int filled);
void ZemPE_AddCircle(PEGeom* list, long cx, long cy, long radius, long width, int filled);
void ZemPE_AddArc(PEGeom* list, long cx, long cy, long radius, long sx, long sy, long ex, long ey, long width);

// ---- sectorize, queries, transforms --------------------------------------------------------------------
PEGeom* ZemPE_Sectorize(PEGeom* geom, double tolerance);
int ZemPE_PtInPolys(PEGeom* geom, cs_POINTREC p);
int ZemPE_DistToPoint(PEGeom* geom, long x, long y, cs_POINTREC* nearest, long* dist);
long ZemPE_Distance(PEGeom* a, PEGeom* b, cs_POINTREC* onA, cs_POINTREC* onB);
PEGeom::RELATION_T ZemPE_Relation(PEGeom* a, PEGeom* b);
PEList* ZemPE_GetIntersectPt(PEGeom* a, PEGeom* b);
cs_POINTREC ZemPE_ExtremePt(PEGeom* geom);
long ZemPE_ClosestVoidToPolyEdge(PEGeom* poly);
void ZemPE_Rotate(PEGeom* geom, double angle);
void ZemPE_Move(PEGeom* geom, cs_POINTREC offset);
void ZemPE_Mirror(PEGeom* geom, cs_POINTREC p, int flag);
