// Releasing n blocks to each heap kind of the geometry library, with every
// second block released first so that the free lists are long: the checks
// that refuse foreign and repeated releases cost the same for every block,
// so the time per release stays flat as n grows.
#include "MemHeap.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

template <MemHeap* (*Make)()>
void BM_Release(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    MemHeap* heap = Make();
    std::vector<void*> blocks(n);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i)
            blocks[i] = MemHeapMgr::Allocate(24, heap);
        state.ResumeTiming();
        for (int start : {0, 1})
            for (int i = start; i < n; i += 2)
                MemHeapMgr::Deallocate(blocks[i], heap);
    }
    MemHeapMgr::DeleteHeap(heap);
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}

MemHeap* PseudoUniform() { return MemHeapMgr::NewPseudoUniformHeap(0, 24, true); }
MemHeap* Uniform() { return MemHeapMgr::NewUniformHeap(0, 24); }

BENCHMARK_TEMPLATE(BM_Release, PseudoUniform)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity(benchmark::oN);
BENCHMARK_TEMPLATE(BM_Release, Uniform)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity(benchmark::oN);

}  // namespace
