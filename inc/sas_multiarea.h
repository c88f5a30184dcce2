// The multi-area sweep's helpers: cutting a stretch out of a geometry along
// one of its x-monotone runs, the side bits of a written piece, the frame of
// a bar set given by two geometries, and the vertical test at a flush point.
#pragma once

#include "sysgeom.h"

class AreaData;
class DBD_GeomHdr;
class SAS_YItem;
class XItem;

// Point indices of W and pt along the run of the event (its point index is
// where the walk starts, its direction bit the way it goes): from is the
// last point at or before W, to the first point at or after pt. 1; 0 for a
// circle (both indices 0).
int FindPieceRange(const XItem* e, const SYS_Point& W, const SYS_Point& pt, int& from, int& to);
// A new temporary polyline from W to pt along the geometry between the two
// indices (walked forward for dir >= 0), arcs carried; a circle gives one
// arc. None when W equals pt.
DBD_GeomHdr* CopyPiece(DBD_GeomHdr* node, const SYS_Point& W, const SYS_Point& pt, int from, int to, int dir);
// Area bits of a written piece from the counts of the item it bounds.
void SetSideFlags(DBD_GeomHdr* piece, const SAS_YItem* item);
// The frame of a bar set: origin at a's first point, unit direction along
// a's first piece, pitch the distance of b's first point from that line
// (returned; 0 without b).
long GetBarFrame(DBD_GeomHdr* a, DBD_GeomHdr* b, SYS_Point* origin, double* ux, double* uy, long* pitch);
// 1 when the event's run has a vertical piece at p.x whose y span holds
// p.y; 0 for a circle.
int PassesVerticallyAt(const XItem* e, const SYS_Point* p);
// Without a bar set, one made (and owned) by the engine from the first two
// plain geometries when it has two: its frame set when they give one.
void MakeFrameBars(AreaData* d);
