// Vector fill of a plane with round clearance voids: horizontal fill lines
// at a fixed pitch through a rectangle with n circular voids, by the polygon
// engine's fill sweep, beside GEOS cutting the same lines with the same
// plane (its voids as polygons of fine chords). Three sizes at the same
// density, so the growth shows; the lines' total length of each is reported.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "GmPoint.h"
#include "pe_line.h"
#include "pe_list.h"
#include "pe_polygraf.h"
#include "pe_seg.h"

#ifdef KORVEL_HAVE_GEOS
#include <geos_c.h>
#endif

namespace {

constexpr int32_t kFillMil = 12700;
constexpr int32_t kFillCell = 100 * kFillMil;  // one void per 100 x 100 mil
constexpr long kFillPitch = 10 * kFillMil;

struct FillVoid {
  GmPoint c;
  int32_t r;
};
struct FillPlane {
  int32_t side;
  std::vector<FillVoid> voids;
};

// A square plane of n cells, one void of 10 to 40 mil radius in each,
// placed at random inside its cell so that no two voids meet.
FillPlane FillScene(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 1);
  const int per = int(std::lround(std::sqrt(double(n))));
  FillPlane p{per * kFillCell, {}};
  for (int i = 0; i < per; ++i)
    for (int j = 0; j < per; ++j) {
      const int32_t r = int32_t((10 + 30 * u(rng)) * kFillMil);
      const int32_t room = kFillCell - 2 * r - 2 * kFillMil;
      const int32_t x = i * kFillCell + kFillMil + r + int32_t(u(rng) * room);
      const int32_t y = j * kFillCell + kFillMil + r + int32_t(u(rng) * room);
      p.voids.push_back({GmPoint(x, y), r});
    }
  return p;
}

void FillSizes(benchmark::internal::Benchmark* b) {
  b->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->Complexity();
}

double FillInches(double length) { return length / (double(kFillMil) * 1000.0); }

void BM_EnginePlaneFill(benchmark::State& st) {
  const FillPlane scene = FillScene(int(st.range(0)), 5);
  const GmPoint corners[] = {GmPoint(0, 0), GmPoint(0, scene.side), GmPoint(scene.side, scene.side),
                             GmPoint(scene.side, 0), GmPoint(0, 0)};
  PolyGraf::Start();
  PEPoly* plane = new PEPoly(corners, 5);
  for (const FillVoid& v : scene.voids) plane->AddVoid(new PECircle(v.c, v.r, zem_CCW));
  {
    // One untimed run fills the object pools, as a running program's are.
    PEList out;
    plane->GenVecFills(GmPoint(0, 0), 0.0, kFillPitch, false, out);
  }
  double length = 0;
  for (auto _ : st) {
    PEList out;
    plane->GenVecFills(GmPoint(0, 0), 0.0, kFillPitch, false, out);
    st.PauseTiming();
    length = 0;
    for (const PEGeom* g = out.GetFirst(); g; g = g->GetNext()) length += g->GetLength();
    out.Clear();
    st.ResumeTiming();
  }
  delete plane;
  PolyGraf::Close();
  st.counters["inches"] = FillInches(length);
  st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_EnginePlaneFill)->Apply(FillSizes);

#ifdef KORVEL_HAVE_GEOS
GEOSGeometry* FillLine(GEOSContextHandle_t h, double x0, double x1, double y) {
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, 2, 2);
  GEOSCoordSeq_setXY_r(h, seq, 0, x0, y);
  GEOSCoordSeq_setXY_r(h, seq, 1, x1, y);
  return GEOSGeom_createLineString_r(h, seq);
}

// The plane is made untimed; the lines are made and cut timed, as the
// engine makes its lines as it sweeps.
void BM_GeosPlaneFill(benchmark::State& st) {
  const FillPlane scene = FillScene(int(st.range(0)), 5);
  GEOSContextHandle_t h = GEOS_init_r();
  GEOSCoordSequence* ring = GEOSCoordSeq_create_r(h, 5, 2);
  const double s = scene.side;
  const double xs[] = {0, 0, s, s, 0}, ys[] = {0, s, s, 0, 0};
  for (unsigned i = 0; i < 5; ++i) GEOSCoordSeq_setXY_r(h, ring, i, xs[i], ys[i]);
  GEOSGeometry* plane = GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, ring), nullptr, 0);
  std::vector<GEOSGeometry*> holes;
  for (const FillVoid& v : scene.voids) {
    GEOSGeometry* at = GEOSGeom_createPointFromXY_r(h, v.c.x, v.c.y);
    holes.push_back(GEOSBuffer_r(h, at, v.r, 32));
    GEOSGeom_destroy_r(h, at);
  }
  GEOSGeometry* cut = GEOSGeom_createCollection_r(h, GEOS_MULTIPOLYGON, holes.data(), unsigned(holes.size()));
  GEOSGeometry* filled = GEOSDifference_r(h, plane, cut);
  GEOSGeom_destroy_r(h, cut);
  GEOSGeom_destroy_r(h, plane);
  double length = 0;
  for (auto _ : st) {
    std::vector<GEOSGeometry*> lines;
    for (double y = kFillPitch; y < s; y += kFillPitch) lines.push_back(FillLine(h, 0, s, y));
    GEOSGeometry* all = GEOSGeom_createCollection_r(h, GEOS_MULTILINESTRING, lines.data(), unsigned(lines.size()));
    GEOSGeometry* inside = GEOSIntersection_r(h, all, filled);
    st.PauseTiming();
    length = 0;
    if (inside) GEOSLength_r(h, inside, &length);
    GEOSGeom_destroy_r(h, inside);
    GEOSGeom_destroy_r(h, all);
    st.ResumeTiming();
  }
  GEOSGeom_destroy_r(h, filled);
  GEOS_finish_r(h);
  st.counters["inches"] = FillInches(length);
  st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_GeosPlaneFill)->Apply(FillSizes);
#endif

}  // namespace
