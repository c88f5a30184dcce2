// Point in polygon answers (inside, outside, on the boundary) on fixed
// polygons and probes, against the answers the engine has always given:
// regular polygons with voids, random stars with voids, axis-parallel combs
// whose sides lie along the probes' rays, and stars with arcs; probes at
// random, on the corners, on and beside the sides, one unit off the corners
// and level with them; with no tolerance and with one of three units.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "pe_test_util.h"

namespace {

class PolyPointAnswers : public PETest {
 protected:
  std::mt19937 rng{20261228};
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

  // A regular polygon of n corners about c with radius r, closed.
  static std::vector<GmPoint> Regular(GmPoint c, int n, double r, bool ccw) {
    std::vector<GmPoint> pts;
    for (int i = 0; i <= n; ++i) {
      double a = 2 * 3.141592653589793 * (ccw ? i : n - i) / n;
      pts.emplace_back(c.x + int(std::lround(r * std::cos(a))), c.y + int(std::lround(r * std::sin(a))));
    }
    return pts;
  }

  // A star about c with n corners between radii r0 and r1, closed.
  std::vector<GmPoint> Star(GmPoint c, int n, int r0, int r1) {
    std::vector<GmPoint> pts;
    for (int i = 0; i < n; ++i) {
      double a = 2 * 3.141592653589793 * i / n;
      int r = Uniform(r0, r1);
      pts.emplace_back(c.x + int(std::lround(r * std::cos(a))), c.y + int(std::lround(r * std::sin(a))));
    }
    pts.push_back(pts.front());
    return pts;
  }

  // A comb of teeth along x: horizontal sides at a few shared heights.
  static std::vector<GmPoint> Comb(GmPoint c, int teeth, int pitch, int depth) {
    std::vector<GmPoint> pts;
    pts.emplace_back(c.x, c.y);
    for (int i = 0; i < teeth; ++i) {
      int x = c.x + i * pitch;
      pts.emplace_back(x, c.y + depth * 2);
      pts.emplace_back(x + pitch / 2, c.y + depth * 2);
      pts.emplace_back(x + pitch / 2, c.y + depth);
      pts.emplace_back(x + pitch, c.y + depth);
    }
    pts.emplace_back(c.x + teeth * pitch, c.y);
    pts.push_back(pts.front());
    return pts;
  }

  // The corners of every loop of the polygon.
  static std::vector<std::vector<GmPoint>> Corners(const PEPoly& poly) {
    std::vector<std::vector<GmPoint>> out;
    auto add = [&out](const PELine& l) {
      out.emplace_back();
      for (const PEGeom* g = l.GetFirst(); g; g = g->GetNext())
        out.back().push_back(static_cast<const PEVertex*>(g)->GetLoc());
    };
    add(poly);
    if (poly.GetVoids())
      for (const PEGeom* v = poly.GetVoids()->GetFirst(); v; v = v->GetNext()) add(*static_cast<const PELine*>(v));
    return out;
  }

  // Probes: random over the box, each corner, each corner one unit off in
  // eight directions, points level with each corner, the middle of each
  // side (on it when its coordinates are whole) and a unit beside it.
  std::vector<GmPoint> Probes(const PEPoly& poly) {
    std::vector<GmPoint> out;
    GmBbox box = poly.Bounds();
    for (int i = 0; i < 2000; ++i)
      out.emplace_back(Uniform(box.Left() - 1000, box.Right() + 1000), Uniform(box.Bottom() - 1000, box.Top() + 1000));
    for (const auto& loop : Corners(poly)) {
      for (std::size_t i = 0; i < loop.size(); ++i) {
        const GmPoint& a = loop[i];
        out.push_back(a);
        for (int dx = -1; dx <= 1; ++dx)
          for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) out.emplace_back(a.x + dx, a.y + dy);
        out.emplace_back(Uniform(box.Left() - 10, box.Right() + 10), a.y);
        out.emplace_back(a.x - 1 - Uniform(0, 5000), a.y);
        if (i + 1 < loop.size()) {
          const GmPoint& b = loop[i + 1];
          GmPoint m((a.x + b.x) / 2, (a.y + b.y) / 2);
          out.push_back(m);
          out.emplace_back(m.x + 1, m.y);
          out.emplace_back(m.x, m.y - 1);
        }
      }
    }
    return out;
  }

  // One letter per probe and tolerance: I inside, O outside, B boundary.
  std::string Answers(const PEPoly& poly) {
    std::string s;
    for (double tol : {0.0, 3.0})
      for (const GmPoint& p : Probes(poly)) {
        PEGeom::Side side = poly.PointInPoly(p, tol);
        s += side == PEGeom::SideInside ? 'I' : side == PEGeom::SideOn ? 'B' : 'O';
      }
    return s;
  }

  static std::string Summary(const std::string& answers) {
    std::uint64_t h = 1469598103934665603ull;
    long in = 0, on = 0, out = 0;
    for (char c : answers) {
      h = (h ^ std::uint8_t(c)) * 1099511628211ull;
      (c == 'I' ? in : c == 'B' ? on : out) += 1;
    }
    char buf[96];
    std::snprintf(buf, sizeof buf, "%ld in %ld on %ld out %016llx", in, on, out, static_cast<unsigned long long>(h));
    return buf;
  }

  static PEPoly* WithVoids(const std::vector<GmPoint>& outer, const std::vector<std::vector<GmPoint>>& voids) {
    PEPoly* poly = new PEPoly(outer.data(), int(outer.size()));
    for (const auto& v : voids) poly->AddVoid(new PELine(v.data(), int(v.size())));
    return poly;
  }

  void Expect(const char* name, PEPoly* poly, const char* expected) {
    const std::string got = Summary(Answers(*poly));
    if (std::getenv("KORVEL_PIP_ANSWERS_PRINT")) std::printf("%s: \"%s\"\n", name, got.c_str());
    EXPECT_EQ(expected, got) << name;
    delete poly;
  }
};

}  // namespace

TEST_F(PolyPointAnswers, RegularPolygonsWithFourVoids) {
  const struct {
    int corners;
    const char* expected;
  } cases[] = {
      {5, "2545 in 372 on 1781 out e17279e2ed9893bf"},
      {64, "3746 in 1997 on 2287 out 036be1763454d9b2"},
      {1024, "18029 in 29154 on 14607 out faa5fe0f7e9e86bb"},
  };
  for (const auto& c : cases) {
    std::vector<std::vector<GmPoint>> voids;
    for (int k = 0; k < 4; ++k) {
      double a = 3.141592653589793 / 2 * k + 0.7;
      voids.push_back(Regular(GmPoint(int(5e5 * std::cos(a)), int(5e5 * std::sin(a))), c.corners / 4 + 3, 2e5, true));
    }
    Expect(std::to_string(c.corners).c_str(), WithVoids(Regular(GmPoint(0, 0), c.corners, 1e6, false), voids),
           c.expected);
  }
}

TEST_F(PolyPointAnswers, RandomStarsWithVoids) {
  const char* expected[] = {
      "3115 in 755 on 1674 out 3b6b2287d4eb4e92",
      "3031 in 841 on 1840 out ca2acd8785595ef4",
      "2866 in 662 on 1820 out 8618b2e5f22b42b3",
      "2919 in 874 on 1975 out 905114c204723021",
      "2891 in 756 on 1869 out fc99a76ba5719f55",
  };
  for (int i = 0; i < 5; ++i) {
    std::vector<std::vector<GmPoint>> voids;
    for (int k = 0; k < 3; ++k) {
      double a = 2 * 3.141592653589793 * k / 3;
      voids.push_back(Star(GmPoint(int(4e4 * std::cos(a)), int(4e4 * std::sin(a))), Uniform(3, 12), 5000, 15000));
    }
    Expect(("star " + std::to_string(i)).c_str(), WithVoids(Star(GmPoint(0, 0), Uniform(5, 40), 70000, 100000), voids),
           expected[i]);
  }
}

TEST_F(PolyPointAnswers, CombsAlongTheRays) {
  const struct {
    int teeth, pitch, depth;
    const char* expected;
  } cases[] = {
      {3, 100, 50, "106 in 308 on 4134 out d85c8f92ac67e507"},
      {12, 1000, 300, "819 in 957 on 3780 out eaac17963ac55348"},
  };
  for (const auto& c : cases) {
    std::vector<GmPoint> hole = {{c.pitch / 4, c.depth / 4},
                                 {c.pitch / 2, c.depth / 4},
                                 {c.pitch / 2, c.depth / 2},
                                 {c.pitch / 4, c.depth / 2},
                                 {c.pitch / 4, c.depth / 4}};
    Expect(("comb " + std::to_string(c.teeth)).c_str(), WithVoids(Comb(GmPoint(0, 0), c.teeth, c.pitch, c.depth), {hole}),
           c.expected);
  }
}

TEST_F(PolyPointAnswers, StarsWithArcs) {
  const char* expected[] = {"2965 in 205 on 1434 out cec7c9ce152d406c", "3027 in 204 on 1373 out a33084a009b6e941"};
  for (int i = 0; i < 2; ++i) {
    std::vector<GmPoint> pts = Star(GmPoint(0, 0), Uniform(6, 12), 70000, 100000);
    PEPoly* poly = new PEPoly(pts.data(), 1);
    for (std::size_t k = 1; k < pts.size(); ++k) {
      if (k % 2 == 0) {
        const GmPoint p = pts[k - 1], q = pts[k];
        GmDPoint m((p.x + q.x) / 2.0, (p.y + q.y) / 2.0);
        GmPoint centre(int(std::lround(m.x * 0.2)), int(std::lround(m.y * 0.2)));
        long r = std::lround(GmDPoint(centre).Distance(GmDPoint(p)));
        poly->AddSeg(PEArc(centre, r, p, q, zem_CCW));
      } else {
        poly->AddVertex(pts[k], GmVertex::VtxPlain);
      }
    }
    std::vector<GmPoint> hole = Star(GmPoint(0, 0), 7, 10000, 20000);
    poly->AddVoid(new PELine(hole.data(), int(hole.size())));
    Expect(("arcs " + std::to_string(i)).c_str(), poly, expected[i]);
  }
}
