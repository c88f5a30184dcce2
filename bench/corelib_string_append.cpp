// Growing a SYS_String by appends, as readers and reports build their text:
// one character or a short piece at a time, up to 1 million appends. The
// buffer doubles when full, so the time per append stays flat as n grows.
#include "sysstr.h"

#include <benchmark/benchmark.h>

namespace {

void BM_AppendChar(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SYS_String s;
        for (int i = 0; i < n; ++i)
            s += 'x';
        benchmark::DoNotOptimize(s.GetLength());
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AppendChar)->Arg(15625)->Arg(62500)->Arg(250000)->Arg(1000000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_AppendTextAndNumbers(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SYS_String s;
        for (int i = 0; i < n; ++i)
            s << "X" << i % 10;
        benchmark::DoNotOptimize(s.GetLength());
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AppendTextAndNumbers)->Arg(15625)->Arg(62500)->Arg(250000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
