// Test helpers for the polygon iterator: a default database with or without
// undo, polygons built from points and arcs, and a plain model of a record
// (points with their arcs) to compare against.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "sdb_database.h"
#include "sdb_poly.h"
#include "sdb_polyiter.h"

namespace pit {

struct Db final : DBS_Database {
    Db() : DBS_Database(2, 3, 1) {}
    DBS_Database* GetDB() override { return this; }
};

// The default database for one test; with undo, a first checkpoint is taken.
struct Scope {
    explicit Scope(int undo = 0) : db(new Db)
    {
        SDB::SetDefaultDB(db);
        if (undo) {
            db->EnableDBUndo(1);
            db->RecordCheckpoint(static_cast<const SYS_String*>(nullptr));
        }
    }
    ~Scope()
    {
        db->EnableDBUndo(0);
        delete db;
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    Db* db;
};

// A point of the model: the arc (radius non-zero) runs to the next point.
struct Pt {
    long x = 0, y = 0;
    long cx = 0, cy = 0, r = 0;
    bool operator==(const Pt&) const = default;
};

inline void PrintTo(const Pt& p, std::ostream* os)
{
    *os << "(" << p.x << "," << p.y;
    if (p.r)
        *os << " arc " << p.cx << "," << p.cy << " r" << p.r;
    *os << ")";
}

inline Pt P(long x, long y)
{
    return Pt{x, y, 0, 0, 0};
}

inline Pt A(long x, long y, long cx, long cy, long r)
{
    return Pt{x, y, cx, cy, r};
}

// A polygon on layer 1 with the given points and arcs and width.
inline DB_Poly* Make(const std::vector<Pt>& pts, long width = 0)
{
    std::vector<SYS_Point> raw;
    for (const Pt& p : pts)
        raw.push_back(SYS_Point(p.x, p.y));
    DB_Poly* g = DB_Poly::Create(static_cast<long>(raw.size()), 1, raw.data(), 0, 0);
    for (size_t i = 0; i < pts.size(); ++i)
        if (pts[i].r)
            g->InsertArc(static_cast<long>(i), SYS_Point(pts[i].cx, pts[i].cy), pts[i].r);
    if (width)
        g->SetWidth(width);
    return g;
}

// The record as the model sees it.
inline std::vector<Pt> Read(const DBD_GeomHdr* g)
{
    std::vector<Pt> v;
    for (long i = 0; i < g->GetPointCount(); ++i) {
        const DBD_GeomPoint* p = g->GetPoint(i);
        Pt q = P(p->x, p->y);
        if (const DBD_GeomArc* a = g->GetArc(i)) {
            q.cx = a->x;
            q.cy = a->y;
            q.r = a->radius;
        }
        v.push_back(q);
    }
    return v;
}

inline std::vector<Pt> Corners(const std::vector<std::pair<long, long>>& xy)
{
    std::vector<Pt> v;
    for (const auto& [x, y] : xy)
        v.push_back(P(x, y));
    return v;
}

inline uint32_t Marks(const DBD_GeomHdr* g, long i)
{
    DBD_MiscGeomData* m = DBM_Addr<DBD_MiscGeomData>(g->GetPoint(i)->misc);
    DBD_MiscGraData* gr = m ? m->GetGraPtr() : nullptr;
    return gr ? gr->GetMarks() : 0;
}

}  // namespace pit
