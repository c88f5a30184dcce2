// Timing an outside program run through the shell (gerbv and the like) as
// a benchmark's manual iteration time.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

// Each iteration runs the command once; a failed run stops the benchmark.
inline void bench_time_command(benchmark::State& state, const std::string& cmd)
{
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("the command failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}
