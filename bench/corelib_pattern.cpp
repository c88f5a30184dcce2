// Pattern matching: chains of repetitions over long texts that match
// nowhere, the case where plain backtracking tries every split of the text.
#include <benchmark/benchmark.h>

#include <string>

#include "syspattern.h"

static void BM_RepetitionChain(benchmark::State& state, const char* pattern)
{
    const std::string text(static_cast<size_t>(state.range(0)), 'a');
    SYS_StrPattern p(pattern);
    for (auto _ : state) {
        int len = 0;
        benchmark::DoNotOptimize(p.Match(text.c_str(), &len));
    }
}
BENCHMARK_CAPTURE(BM_RepetitionChain, dot_star_4, ".*.*.*.*x")->Arg(200)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RepetitionChain, dot_plus_4, ".+.+.+.+x")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RepetitionChain, lazy_4, ".#.#.#.#x")->Arg(10000)->Unit(benchmark::kMillisecond);
