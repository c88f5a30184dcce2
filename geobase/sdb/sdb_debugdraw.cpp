// Debug drawing on the default database's surface, in XOR brackets.
#include "sdb_debugdraw.h"

#include <cstdlib>

#include "sas_scan.h"
#include "sas_seg.h"
#include "sdb_database.h"
#include "sdb_geom.h"
#include "sdb_group.h"
#include "sdb_polyiter.h"
#include "systrans.h"
#include "uidraw.h"

namespace {

UI_DrawArea* DdSurface()
{
    DBS_Database* db = SDB::GetDefaultDB();
    return db ? db->GetDrawArea() : nullptr;
}

long DdRound(double v)
{
    return static_cast<long>(v >= 0 ? v + 0.5 : v - 0.5);
}

long DdLength(long v, SYS_Transform& t)
{
    t.Convert(v);
    return v;
}

// The box of the arc's full circle, lower-left first, and its ends in the
// order of increasing angle.
void DdArc(UI_DrawArea* a, const SYS_Point& s, const SYS_Point& e, long cx, long cy, long r)
{
    const long m = std::labs(r);
    const SYS_Box box(cx - m, cy - m, cx + m, cy + m);
    if (r > 0)
        a->XORFrameArc(box, s, e);
    else
        a->XORFrameArc(box, e, s);
}

const DBD_GeomPoint* DdPointOf(const DBD_GeomHdr* g, int n)
{
    const long count = g->GetPointCount();
    if (count <= 0)
        return nullptr;
    if (n < 0 || n >= count)
        n = static_cast<int>(count - 1);
    return g->GetPoint(n);
}

}  // namespace

void D_Color(int color)
{
    if (UI_DrawArea* a = DdSurface()) {
        a->StartXORDraw();
        const long c = color;
        a->XORPenColor(c);
        a->EndXORDraw();
    }
}

void D_Point(long x, long y)
{
    if (UI_DrawArea* a = DdSurface()) {
        a->StartXORDraw();
        a->XORCross(SYS_Point(x, y));
        a->EndXORDraw();
    }
}

void D_Point(const SYS_Point& p) { D_Point(static_cast<long>(p.x), static_cast<long>(p.y)); }

void D_Point(const SYS_Point* p)
{
    if (p)
        D_Point(*p);
}

void D_Point(double x, double y) { D_Point(DdRound(x), DdRound(y)); }

void D_Point(const SYS_Point& p, SYS_Transform& t) { D_Point(DdLength(p.x, t), DdLength(p.y, t)); }

void D_Point(double x, double y, SYS_Transform& t) { D_Point(DdLength(DdRound(x), t), DdLength(DdRound(y), t)); }

void D_Point(const DBD_GeomHdr* g, int n)
{
    if (!g)
        return;
    if (const DBD_GeomPoint* p = DdPointOf(g, n))
        D_Point(static_cast<long>(p->x), static_cast<long>(p->y));
}

void D_Curs(long x, long y) { D_Point(x, y); }
void D_Curs(const SYS_Point& p) { D_Point(p); }
void D_Curs(const SYS_Point* p) { D_Point(p); }
void D_Curs(double x, double y) { D_Point(x, y); }
void D_Curs(const SYS_Point& p, SYS_Transform& t) { D_Point(p, t); }
void D_Curs(double x, double y, SYS_Transform& t) { D_Point(x, y, t); }
void D_Curs(const DBD_GeomHdr* g, int n) { D_Point(g, n); }

void D_X(long x) { D_Seg(x, -1066800000L, x, 1066800000L); }
void D_Y(long y) { D_Seg(-1066800000L, y, 1066800000L, y); }

void D_Seg(long x0, long y0, long x1, long y1)
{
    if (UI_DrawArea* a = DdSurface()) {
        a->StartXORDraw();
        a->XORMoveTo(SYS_Point(x0, y0));
        a->XORLineTo(SYS_Point(x1, y1));
        a->EndXORDraw();
    }
}

void D_Seg(const SYS_Point& p, const SYS_Point& q) { D_Seg(p.x, p.y, q.x, q.y); }

void D_Seg(const SYS_Point& p, const SYS_Point& q, SYS_Transform& t) { D_Seg(t + p, t + q); }

void D_Seg(SAS_Seg& s)
{
    if (s.kind == GeomSeg::KindArc)
        D_Arc(s.start, s.end, SYS_Point(DdRound(s.d0), DdRound(s.d1)), DdRound(s.d2));
    else
        D_Seg(s.start, s.end);
}

void D_Seg(SAS_Seg& s, SYS_Transform& t)
{
    SAS_Seg m(s);
    m.start = t + s.start;
    m.end = t + s.end;
    if (s.kind == GeomSeg::KindArc) {
        const SYS_Point c = t + SYS_Point(DdRound(s.d0), DdRound(s.d1));
        m.d0 = c.x;
        m.d1 = c.y;
        m.d2 = static_cast<double>(DdLength(DdRound(s.d2), t));
    }
    D_Seg(m);
}

void D_Arc(long x0, long y0, long x1, long y1, long sx, long sy, long ex, long ey)
{
    if (UI_DrawArea* a = DdSurface()) {
        a->StartXORDraw();
        a->XORFrameArc(SYS_Box(x0, y0, x1, y1), SYS_Point(sx, sy), SYS_Point(ex, ey));
        a->EndXORDraw();
    }
}

void D_Arc(long sx, long sy, long ex, long ey, long cx, long cy, long r)
{
    if (r > 0)
        D_Arc(cx - r, cy - r, cx + r, cy + r, sx, sy, ex, ey);
    else
        D_Arc(cx + r, cy + r, cx - r, cy - r, ex, ey, sx, sy);
}

void D_Arc(const SYS_Point& s, const SYS_Point& e, const SYS_Point& c, long r) { D_Arc(s.x, s.y, e.x, e.y, c.x, c.y, r); }

void D_Arc(const SYS_Point* s, const SYS_Point* e, const SYS_Point* c, long r)
{
    if (s && e && c)
        D_Arc(*s, *e, *c, r);
}

void D_Cir(long cx, long cy, long r)
{
    if (UI_DrawArea* a = DdSurface()) {
        a->StartXORDraw();
        a->XORFrameOval(SYS_Point(cx, cy), r);
        a->EndXORDraw();
    }
}

void D_Cir(const SYS_Point& c, long r) { D_Cir(c.x, c.y, r); }

void D_Cir(const SYS_Point* c, long r)
{
    if (c)
        D_Cir(*c, r);
}

void D_Box(long x0, long y0, long x1, long y1)
{
    D_Seg(x0, y0, x1, y0);
    D_Seg(x1, y0, x1, y1);
    D_Seg(x1, y1, x0, y1);
    D_Seg(x0, y1, x0, y0);
}

void D_Box(const SYS_Point& p, const SYS_Point& q) { D_Box(p.x, p.y, q.x, q.y); }

void D_Box(const SYS_Point* p, const SYS_Point* q)
{
    if (p && q)
        D_Box(*p, *q);
}

void D_Box(const SYS_Point& c, long h) { D_Box(c.x - h, c.y - h, c.x + h, c.y + h); }

void D_Box(const SYS_Point* c, long h)
{
    if (c)
        D_Box(*c, h);
}

void D_Box(const SYS_Point& p, long w, long h) { D_Box(p.x, p.y, p.x + w, p.y + h); }

void D_Poly(const ODB_PolyGeomIter& it)
{
    const DBD_GeomHdr* g = it.GetParent();
    if (!g || !it.IsValid())
        return;
    UI_DrawArea* a = DdSurface();
    if (!a)
        return;
    a->StartXORDraw();
    if (g->GetNodeType() == SGN_CIRCLE) {
        const DBD_GeomArc* c = reinterpret_cast<const DBD_GeomArc*>(g->GetData()->GetItems());
        const long r = c->radius;
        a->XORFrameOval(c->GetCenter(), r);
        a->EndXORDraw();
        return;
    }
    long last = 0;
    it.GetLastId(&last);
    long i = it.GetCurentId();
    a->XORMoveTo(g->GetPoint(i)->Get());
    for (; i < last; ++i) {
        const SYS_Point s = g->GetPoint(i)->Get();
        const SYS_Point e = g->GetPoint(i + 1)->Get();
        if (const DBD_GeomArc* arc = g->GetArc(i)) {
            DdArc(a, s, e, arc->x, arc->y, arc->radius);
            a->XORMoveTo(e);
        } else {
            a->XORLineTo(e);
        }
    }
    a->EndXORDraw();
}

void D_Poly(const DBD_GeomHdr* g)
{
    if (!g)
        return;
    if (g->GetNodeType() == SGN_GROUP) {
        D_Group(*static_cast<const DB_GeomGroup*>(g));
        return;
    }
    ODB_PolyGeomIter it(&g->GetNode());
    D_Poly(it);
}

void D_Poly(const SYS_GeomNode* n)
{
    if (n)
        D_Poly(DBD_GeomHdr::FromNode(n));
}

int D_Poly(SAS_Scan* s, int color)
{
    if (!s)
        return 0;
    D_Color(color);
    int count = 0;
    for (DBD_GeomHdr* g = s->listHead; g; g = DBM_Addr<DBD_GeomHdr>(g->GetScanNextRef())) {
        D_Poly(g);
        ++count;
    }
    return count;
}

void D_Group(const DB_GeomGroup& grp)
{
    ODB_GeomGroupIter it(&grp.GetNode());
    do {
        if (SYS_GeomNode* n = it.GetCurentGeom())
            D_Poly(DBD_GeomHdr::FromNode(n));
        if (DB_GeomGroup* child = it.GetCurentChild())
            D_Group(*child);
    } while (it.GetNextGroup());
}

void D_ZoomPoly(const ODB_PolyGeomIter& it)
{
    UI_DrawArea* a = DdSurface();
    if (!a || !it.GetParent())
        return;
    SYS_Box box;
    a->GetVP(box);
    a->EraseRect(box);
    ODB_PolyGeomIter copy(it);
    copy.GetExtents(&box, 1);
    box.Expand(static_cast<long>(box.upperRight.x) - box.lowerLeft.x);
    a->FitRectToWindow(box);
    D_Poly(it);
}

void D_ZoomPoly(const DBD_GeomHdr* g)
{
    if (!g)
        return;
    ODB_PolyGeomIter it(&g->GetNode());
    D_ZoomPoly(it);
}

void D_ZoomPoly(const SYS_GeomNode* n)
{
    if (n)
        D_ZoomPoly(DBD_GeomHdr::FromNode(n));
}

void D_ZoomGroup(const DB_GeomGroup& grp)
{
    UI_DrawArea* a = DdSurface();
    if (!a)
        return;
    SYS_Box box;
    a->GetVP(box);
    a->EraseRect(box);
    ODB_GeomGroupIter it(&grp.GetNode());
    it.GetExtents(&box, 1);
    box.Expand((static_cast<long>(box.upperRight.x) - box.lowerLeft.x) / 10);
    a->FitRectToWindow(box);
    D_Group(grp);
}

std::string GeobaseDebugPath(const char* name)
{
    const char* dir = std::getenv("KORVEL_GEOBASE_DEBUG_DIR");
    if (!dir || !*dir || !name)
        return std::string();
    std::string path(dir);
    if (path.back() != '/')
        path += '/';
    return path + name;
}
