// A line through a thin elliptical arc (radii 6 and 901,111,135) whose end
// lies off the ellipse: its direction and a distance, and the arc
// sectorized at one unit.
#include <benchmark/benchmark.h>

#include <memory>

#include "pe_curves.h"
#include "pe_line.h"
#include "pe_obj.h"

namespace {

PELine* ThinArcLine()
{
    PEEllarc arc(GmPoint(-210, -263), 6, 901111135, GmPoint(99, -952), GmPoint(555009740, 767126569), 108.0,
                 zem_CKW);
    auto* line = new PELine;
    line->AddVertex(GmPoint(99, -952), GmVertex::VtxPlain);
    line->AddSeg(arc);
    line->AddVertex(GmPoint(99, -952), GmVertex::VtxPlain);
    return line;
}

void BM_ThinArcLineDirection(benchmark::State& state)
{
    ZemPEObj::Start();
    {
        std::unique_ptr<PELine> line(ThinArcLine());
        for (auto _ : state) benchmark::DoNotOptimize(line->GetDir());
    }
    ZemPEObj::Close();
}

void BM_ThinArcLineDistance(benchmark::State& state)
{
    ZemPEObj::Start();
    {
        std::unique_ptr<PELine> line(ThinArcLine());
        GmPoint near;
        for (auto _ : state) benchmark::DoNotOptimize(line->DistToPoint(GmPoint(1000, 1000), true, &near));
    }
    ZemPEObj::Close();
}

void BM_ThinArcSectorize(benchmark::State& state)
{
    ZemPEObj::Start();
    {
        std::unique_ptr<PELine> line(ThinArcLine());
        for (auto _ : state) std::unique_ptr<PEGeom> s(line->Sectorize(1.0));
    }
    ZemPEObj::Close();
}

}  // namespace

BENCHMARK(BM_ThinArcLineDirection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThinArcLineDistance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThinArcSectorize)->Unit(benchmark::kMillisecond);
