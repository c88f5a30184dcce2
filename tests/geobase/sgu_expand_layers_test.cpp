// The offset engine on whole generated layers (pads with and without
// rounded corners, tracks with arcs and 45-degree bends, long wavy plane
// outlines, a comb and a sawtooth) in every mode and at several distances
// of both signs: every result outline, written as text, must equal the
// recorded one point for point. The file holds one line per layer, mode
// and distance with the result's point count and a hash of its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "sgu.h"
#include "sgu_expand_fixture.h"

using pit::A;
using pit::P;
using pit::Pt;

namespace {

struct ExlContour {
    std::vector<Pt> pts;
    bool closed;
};

struct ExlLayer {
    const char* name;
    std::vector<ExlContour> contours;
};

// Deterministic pseudo-random integers (a 64-bit LCG), the same on every
// platform.
struct ExlRand {
    uint64_t s;
    long Pick(long lo, long hi)
    {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return lo + long((s >> 33) % uint64_t(hi - lo + 1));
    }
};

// A rectangle, counter-clockwise; corners rounded by q when q > 0.
ExlContour ExlPad(long x, long y, long w, long h, long q)
{
    if (q <= 0)
        return {pit::Corners({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}}), true};
    return {{P(x + q, y), A(x + w - q, y, x + w - q, y + q, q), P(x + w, y + q), A(x + w, y + h - q, x + w - q, y + h - q, q),
             P(x + w - q, y + h), A(x + q, y + h, x + q, y + h - q, q), P(x, y + h - q), A(x, y + q, x + q, y + q, q),
             P(x + q, y)},
            true};
}

// A round pad of two half arcs, counter-clockwise.
ExlContour ExlRound(long cx, long cy, long r)
{
    return {{A(cx - r, cy, cx, cy, r), A(cx + r, cy, cx, cy, r), P(cx - r, cy)}, true};
}

// A track: straight runs, 45-degree bends and quarter arcs both ways.
ExlContour ExlTrack(ExlRand& g, long x, long y, int legs)
{
    ExlContour t{{P(x, y)}, false};
    for (int k = 0; k < legs; ++k) {
        const long run = g.Pick(800, 5000), q = g.Pick(300, 3000);
        switch (g.Pick(0, 3)) {
        case 0:  // quarter arc to the left, then up
            x += run;
            t.pts.push_back(A(x, y, x, y + q, q));
            x += q;
            y += q;
            t.pts.push_back(P(x, y));
            y += run;
            t.pts.push_back(A(x, y, x + q, y, -q));
            x += q;
            y += q;
            t.pts.push_back(P(x, y));
            break;
        case 1:  // 45-degree jog
            x += run;
            t.pts.push_back(P(x, y));
            x += q;
            y -= q;
            t.pts.push_back(P(x, y));
            break;
        case 2:  // a sharp turn back
            x += run;
            t.pts.push_back(P(x, y));
            y += q;
            t.pts.push_back(P(x, y));
            x -= run / 2;
            t.pts.push_back(P(x, y));
            break;
        default:  // straight on
            x += run;
            y += g.Pick(-200, 200);
            t.pts.push_back(P(x, y));
            break;
        }
    }
    return t;
}

// A closed wavy ring of n points round (cx, cy), counter-clockwise.
ExlContour ExlPlane(ExlRand& g, long cx, long cy, long n, long spacing, long wave)
{
    ExlContour c{{}, true};
    const double R = double(spacing) * double(n) / (2 * M_PI);
    for (long k = 0; k < n; ++k) {
        const double a = 2 * M_PI * double(k) / double(n);
        const double rr = R + double(wave) * std::sin(double(k) * 0.37) + double(g.Pick(0, wave / 3));
        c.pts.push_back(P(cx + std::lround(rr * std::cos(a)), cy + std::lround(rr * std::sin(a))));
    }
    c.pts.push_back(c.pts.front());
    return c;
}

ExlContour ExlReversed(const ExlContour& c)
{
    ExlContour r{{}, c.closed};
    for (size_t i = c.pts.size(); i-- > 0;) {
        Pt q = P(c.pts[i].x, c.pts[i].y);
        if (i > 0 && c.pts[i - 1].r)
            q = A(q.x, q.y, c.pts[i - 1].cx, c.pts[i - 1].cy, -c.pts[i - 1].r);
        r.pts.push_back(q);
    }
    return r;
}

std::vector<ExlLayer> ExlLayers()
{
    ExlRand g{12345};
    std::vector<ExlLayer> out;
    ExlLayer pads{"pads", {}};
    for (int i = 0; i < 24; ++i) {
        const long x = (i % 6) * 12000, y = (i / 6) * 12000;
        const long w = g.Pick(1500, 6000), h = g.Pick(1500, 6000);
        if (i % 4 == 3)
            pads.contours.push_back(ExlRound(x, y, g.Pick(400, 3000)));
        else
            pads.contours.push_back(ExlPad(x, y, w, h, i % 4 == 1 ? g.Pick(100, std::min(w, h) / 2 - 10) : 0));
    }
    out.push_back(pads);
    ExlLayer tracks{"tracks", {}};
    for (int i = 0; i < 12; ++i)
        tracks.contours.push_back(ExlTrack(g, i * 3000, i * 7000, 8 + i % 5));
    out.push_back(tracks);
    ExlLayer plane{"plane", {}};
    plane.contours.push_back(ExlPlane(g, 0, 0, 3000, 250, 300));
    plane.contours.push_back(ExlReversed(ExlPlane(g, 2000000, 0, 1500, 400, 900)));
    out.push_back(plane);
    // A comb: an outline with many deep narrow notches, and a sawtooth
    // strip (teeth 20 units apart, 15 deep).
    ExlLayer notched{"notched", {}};
    ExlContour comb{{}, true};
    for (long k = 0; k < 150; ++k) {
        const long x = k * 700, depth = g.Pick(200, 3000);
        for (const auto& [px, py] : {std::pair{x, 0L}, {x + 250, 0L}, {x + 250, depth}, {x + 450, depth}, {x + 450, 0L}})
            comb.pts.push_back(P(px, py));
    }
    for (const Pt& p : {P(150 * 700, 0), P(150 * 700, -5000), P(0, -5000), P(0, 0)})
        comb.pts.push_back(p);
    notched.contours.push_back(ExlReversed(comb));
    ExlContour saw{{}, true};
    for (long k = 0; k < 400; ++k) {
        saw.pts.push_back(P(k * 20, 0));
        saw.pts.push_back(P(k * 20 + 10, -15));
    }
    for (const Pt& p : {P(8000, 0), P(8000, 3000), P(0, 3000), P(0, 0)})
        saw.pts.push_back(p);
    notched.contours.push_back(saw);
    out.push_back(notched);
    // Long edges of many short pieces (straight, and small arcs bulging
    // both ways) ending in a corner: the offset of the next edge crosses
    // the offset of the long edge far back.
    ExlLayer dense{"dense", {}};
    ExlContour flat{{}, true};
    for (long x = 0; x < 20000; x += 20)
        flat.pts.push_back(P(x, 0));
    for (const Pt& p : {P(20000, 0), P(20000, 10000), P(12000, 10000), P(10000, 2500), P(8000, 10000), P(0, 10000),
                        P(0, 0)})
        flat.pts.push_back(p);
    dense.contours.push_back(flat);
    ExlContour scallop{{}, true};
    for (long k = 0; k < 400; ++k) {
        const long x = 30000 + k * 40;
        scallop.pts.push_back(A(x, 0, x + 20, k % 2 ? 15 : -15, k % 2 ? 25 : -25));
    }
    for (const Pt& p : {P(46000, 0), P(44000, 9000), P(32000, 9000), P(30000, 0)})
        scallop.pts.push_back(p);
    dense.contours.push_back(scallop);
    ExlContour zig = ExlTrack(g, 0, 30000, 3);
    for (long k = 0; k < 300; ++k)
        zig.pts.push_back(P(zig.pts.back().x + 25, zig.pts.back().y + (k % 3 == 0 ? 4 : -2)));
    zig.pts.push_back(P(zig.pts.back().x - 3000, zig.pts.back().y + 1500));
    dense.contours.push_back(zig);
    out.push_back(dense);
    return out;
}

void ExlWrite(std::ostringstream& os, const std::vector<Pt>& v)
{
    for (const Pt& p : v) {
        os << p.x << ',' << p.y;
        if (p.r)
            os << '@' << p.cx << ',' << p.cy << ',' << p.r;
        os << ';';
    }
    os << '\n';
}

uint64_t ExlHash(const std::string& s)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace

TEST(ExpandLayers, OutlinesEqualTheRecordedOnes)
{
    pit::Scope scope;
    const std::vector<int> closedModes = {ExpClosed, ExpClosed | ExpOctagon, ExpClosed | ExpSharpMitre,
                               ExpClosed | ExpTwoSides, ExpClosed | ExpNoWalkBack};
    const std::vector<int> openModes = {0, ExpTwoSides, ExpTwoSides | ExpOctagon, ExpTwoSides | ExpNoWalkBack};
    const long dists[] = {-2000, -300, -40, 40, 300, 2000};
    std::ostringstream got;
    for (const ExlLayer& layer : ExlLayers()) {
        std::vector<DB_Poly*> polys;
        for (const ExlContour& c : layer.contours)
            polys.push_back(pit::Make(c.pts));
        for (int set = 0; set < 2; ++set)
            for (int mode : set ? openModes : closedModes)
                for (long d : dists) {
                    // Open modes run the closed contours as paths too.
                    std::ostringstream text;
                    long points = 0;
                    SGU_Expand e;  // one engine for the layer, as the area engine keeps one
                    for (size_t i = 0; i < polys.size(); ++i) {
                        if (!set && !layer.contours[i].closed)
                            continue;
                        ODB_PolyGeomIter in(&polys[i]->GetNode());
                        e.ExpandPolyGeom(&in, d, ExpMode(mode), nullptr, nullptr);
                        for (int side = 0; side < 2; ++side) {
                            ODB_PolyGeomIter out;
                            e.GetPolyGeomIter(&out, side);
                            const std::vector<Pt> v = out.GetParent() ? pit::Read(out.GetParent()) : std::vector<Pt>{};
                            points += long(v.size());
                            ExlWrite(text, v);
                        }
                    }
                    got << layer.name << " mode " << mode << " d " << d << " points " << points << " hash " << std::hex
                        << ExlHash(text.str()) << std::dec << '\n';
                }
        for (DB_Poly* g : polys)
            g->Delete();
    }
    std::ifstream f(KORVEL_TEST_GOLDEN "/geobase/expand_layers.txt");
    std::stringstream want;
    want << f.rdbuf();
    if (got.str() != want.str()) {
        // The outlines as now computed, for comparing by hand.
        const std::string path = testing::TempDir() + "expand_layers.txt";
        std::ofstream(path) << got.str();
        ADD_FAILURE() << "the offsets differ from the recorded ones; now: " << path;
    }
}
