// Test helpers for the offset engine: running it on a polygon, reading its
// results, an open path's two sides as one outline, and the check that
// every arc of a result is monotone in x.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "polyiter_fixture.h"
#include "sgu.h"

// Exposes the engine's side states to the tests.
struct ExpProbe : SGU_Expand {
    int State(int side) const { return sideState[side]; }
};

inline SGU_ExpandMode ExpMode(int bits) { return static_cast<SGU_ExpandMode>(bits); }

// Offsets the polygon or circle g; returns the side's result as points.
struct ExpRun {
    std::vector<pit::Pt> side[2];
};

inline ExpRun ExpandOf(DBD_GeomHdr* g, long d, int mode)
{
    ExpRun r;
    ODB_PolyGeomIter in(&g->GetNode());
    SGU_Expand e;
    e.ExpandPolyGeom(&in, d, ExpMode(mode), nullptr, nullptr);
    for (int k = 0; k < 2; ++k) {
        ODB_PolyGeomIter out;
        e.GetPolyGeomIter(&out, k);
        if (out.GetParent())
            r.side[k] = pit::Read(out.GetParent());
    }
    return r;
}

inline ExpRun ExpandPts(const std::vector<pit::Pt>& pts, long d, int mode)
{
    DB_Poly* g = pit::Make(pts);
    ExpRun r = ExpandOf(g, d, mode);
    g->Delete();
    return r;
}

// Every arc of v is monotone in x: its inside never passes an x-extreme
// point of its circle.
inline void ExpectMonoArcs(const std::vector<pit::Pt>& v)
{
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        const pit::Pt& p = v[i];
        if (!p.r)
            continue;
        const double R = std::fabs(double(p.r)), w = pit::Sweep(p, v[i + 1]);
        const double s = std::atan2(double(p.y - p.cy), double(p.x - p.cx));
        int dir = 0;
        double x0 = double(p.x);
        for (int k = 1; k <= 64; ++k) {
            const double x = p.cx + R * std::cos(s + w * k / 64);
            const int dk = x > x0 + 1.0 ? 1 : x < x0 - 1.0 ? -1 : 0;
            if (!dk)
                continue;
            EXPECT_TRUE(dir == 0 || dk == dir) << "arc " << i << " turns in x";
            dir = dk;
            x0 = x;
        }
    }
}

// Both sides of an open path joined into one outline: side 0, then side 1
// backwards.
inline std::vector<pit::Pt> ExpBandOutline(const ExpRun& r)
{
    std::vector<pit::Pt> outline = r.side[0];
    for (auto it = r.side[1].rbegin(); it != r.side[1].rend(); ++it) {
        pit::Pt q = pit::P(it->x, it->y);
        // The reversed arc runs the other way about the same centre.
        if (it + 1 != r.side[1].rend() && (it + 1)->r)
            q = pit::A(it->x, it->y, (it + 1)->cx, (it + 1)->cy, -(it + 1)->r);
        outline.push_back(q);
    }
    return outline;
}


// A random simple counter-clockwise polygon with edges at 0, 45 and 90
// degrees only: a rectangle with chamfered corners, a rectangular notch in
// its bottom edge and a 45-degree V notch in its top edge; closed.
inline std::vector<pit::Pt> ExpOctilinear(std::mt19937& rng)
{
    auto pick = [&](long lo, long hi) { return lo + long(rng() % uint32_t(hi - lo + 1)); };
    const long W = pick(60000, 100000), H = pick(40000, 70000);
    long c[4];
    for (long& k : c)
        k = rng() % 3 ? pick(1000, 8000) : 0;
    const long nw = pick(4000, 12000), nh = pick(3000, H / 3);
    const long a = pick(c[0] + 2000, W - c[1] - nw - 2000);
    const long v = pick(2000, H / 4);
    const long b = pick(c[3] + 2000, W - c[2] - 2 * v - 2000);
    std::vector<pit::Pt> p;
    auto add = [&](long x, long y) {
        if (p.empty() || p.back().x != x || p.back().y != y)
            p.push_back(pit::P(x, y));
    };
    add(c[0], 0);
    add(a, 0);
    add(a, nh);
    add(a + nw, nh);
    add(a + nw, 0);
    add(W - c[1], 0);
    add(W, c[1]);
    add(W, H - c[2]);
    add(W - c[2], H);
    add(b + 2 * v, H);
    add(b + v, H - v);
    add(b, H);
    add(c[3], H);
    add(0, H - c[3]);
    add(0, c[0]);
    add(c[0], 0);
    return p;
}
