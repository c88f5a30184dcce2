// Test helpers for the polygon iterator: a default database with or without
// undo, polygons built from points and arcs, and a plain model of a record
// (points with their arcs) to compare against.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <vector>

#include "oracles.h"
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

// The sweep of the arc from p to q about c (radius r signed), as the record
// means it: counter-clockwise for r > 0, 0 when the ends coincide.
inline double Sweep(const Pt& p, const Pt& q)
{
    if (p.x == q.x && p.y == q.y)
        return 0;
    const double s = std::atan2(double(p.y - p.cy), double(p.x - p.cx));
    double e = std::atan2(double(q.y - p.cy), double(q.x - p.cx));
    if (e < s)
        e += 2 * M_PI;
    double w = e - s;
    if (p.r < 0)
        w -= 2 * M_PI;
    return w;
}

// The outline with every arc sampled finely enough that no chord lies more
// than sag units from its arc.
inline oracle::Ring Densify(const std::vector<Pt>& pts, double sag = 0.25)
{
    oracle::Ring ring;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Pt& p = pts[i];
        ring.push_back({double(p.x), double(p.y)});
        if (!p.r || i + 1 == pts.size())
            continue;
        const double R = std::fabs(double(p.r)), w = Sweep(p, pts[i + 1]);
        const double s = std::atan2(double(p.y - p.cy), double(p.x - p.cx));
        const int n = static_cast<int>(std::fabs(w) / std::sqrt(8.0 * sag / R)) + 2;
        for (int k = 1; k < n; ++k) {
            const double a = s + w * k / n;
            ring.push_back({p.cx + R * std::cos(a), p.cy + R * std::sin(a)});
        }
    }
    return ring;
}

// A closed polygon around the origin, corners at increasing angles, some
// edges bulging into arcs of up to about three quarters of a turn.
inline std::vector<Pt> RandomArcs(std::mt19937& rng, int clockwise)
{
    std::uniform_int_distribution<int> count(3, 8), dist(200000, 2000000), coin(0, 2);
    std::uniform_real_distribution<double> bulge(-0.9, 0.9), u(0, 1);
    std::vector<Pt> v;
    const int k = count(rng);
    for (int i = 0; i < k; ++i) {
        const double a = 2 * M_PI * (i + 0.6 * u(rng)) / k * (clockwise ? -1 : 1);
        const double d = dist(rng);
        v.push_back(P(std::lround(d * std::cos(a)), std::lround(d * std::sin(a))));
    }
    v.push_back(v.front());
    for (int i = 0; i < k; ++i) {
        const double dx = double(v[i + 1].x - v[i].x), dy = double(v[i + 1].y - v[i].y), len = std::hypot(dx, dy);
        const double h = bulge(rng) * len;  // signed sagitta, left of the travel when positive
        if (coin(rng) == 0 || std::fabs(h) < 0.05 * len)
            continue;
        const double half = len / 2, R = (half * half + h * h) / (2 * std::fabs(h));
        const double off = R - std::fabs(h);  // centre from the chord's middle, away from the bulge
        const double nx = -dy / len, ny = dx / len;
        const double side = h > 0 ? -1 : 1;
        Pt& p = v[i];
        p.cx = std::lround((v[i].x + v[i + 1].x) / 2.0 + side * nx * off);
        p.cy = std::lround((v[i].y + v[i + 1].y) / 2.0 + side * ny * off);
        // A bulge to the left runs clockwise about a centre on the right.
        const double rr = std::hypot(double(p.x - p.cx), double(p.y - p.cy));
        p.r = std::lround(rr) * (h > 0 ? -1 : 1);
    }
    return v;
}

}  // namespace pit
