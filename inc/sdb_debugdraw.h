// Debug drawing: points, segments, arcs, boxes, geometries and groups drawn
// at once in XOR mode on the default database's drawing surface, to watch
// the geometry algorithms' working data. Nothing is drawn without a default
// database or surface.
#pragma once

#include <string>

#include "sysgeom.h"

class DB_GeomGroup;
class DBD_GeomHdr;
class ODB_PolyGeomIter;
class SAS_Scan;
class SAS_Seg;
class SYS_GeomNode;
class SYS_Transform;

void D_Color(int color);
void D_Point(long x, long y);
void D_Point(const SYS_Point& p);
void D_Point(const SYS_Point* p);
void D_Point(double x, double y);
void D_Point(const SYS_Point& p, SYS_Transform& t);
void D_Point(double x, double y, SYS_Transform& t);
void D_Point(const DBD_GeomHdr* g, int n);
void D_Curs(long x, long y);
void D_Curs(const SYS_Point& p);
void D_Curs(const SYS_Point* p);
void D_Curs(double x, double y);
void D_Curs(const SYS_Point& p, SYS_Transform& t);
void D_Curs(double x, double y, SYS_Transform& t);
void D_Curs(const DBD_GeomHdr* g, int n);
void D_X(long x);
void D_Y(long y);
void D_Seg(long x0, long y0, long x1, long y1);
void D_Seg(const SYS_Point& p, const SYS_Point& q);
void D_Seg(const SYS_Point& p, const SYS_Point& q, SYS_Transform& t);
void D_Seg(SAS_Seg& s);
void D_Seg(SAS_Seg& s, SYS_Transform& t);
void D_Arc(long x0, long y0, long x1, long y1, long sx, long sy, long ex, long ey);
void D_Arc(long sx, long sy, long ex, long ey, long cx, long cy, long r);
void D_Arc(const SYS_Point& s, const SYS_Point& e, const SYS_Point& c, long r);
void D_Arc(const SYS_Point* s, const SYS_Point* e, const SYS_Point* c, long r);
void D_Cir(long cx, long cy, long r);
void D_Cir(const SYS_Point& c, long r);
void D_Cir(const SYS_Point* c, long r);
void D_Box(long x0, long y0, long x1, long y1);
void D_Box(const SYS_Point& p, const SYS_Point& q);
void D_Box(const SYS_Point* p, const SYS_Point* q);
void D_Box(const SYS_Point& c, long h);
void D_Box(const SYS_Point* c, long h);
void D_Box(const SYS_Point& p, long w, long h);
void D_Poly(const ODB_PolyGeomIter& it);
void D_Poly(const DBD_GeomHdr* g);
void D_Poly(const SYS_GeomNode* n);
int D_Poly(SAS_Scan* s, int color);
void D_Group(const DB_GeomGroup& grp);
void D_ZoomPoly(const ODB_PolyGeomIter& it);
void D_ZoomPoly(const DBD_GeomHdr* g);
void D_ZoomPoly(const SYS_GeomNode* n);
void D_ZoomGroup(const DB_GeomGroup& grp);

// The folder of geobase's debug files, named by the environment setting
// KORVEL_GEOBASE_DEBUG_DIR: the path of the file name there, or empty when
// the setting is unset or empty (no debug file is then read or written).
std::string GeobaseDebugPath(const char* name);
