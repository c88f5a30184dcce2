// The sample board's demo macro run as a user runs it in a batch job
// (`boardshop /M demo.mac demo.pcb`, headless, in a folder of its own):
// every export, report, check and test-point pass the demo makes, timed as
// the wall time of the whole program run.
//
// Figures (optimised build, one core pinned, median of 5): 5.38 s while the
// place where two touching shapes meet was searched for every touching pair
// (drill-without-pad check, test points, IPC-356 netlist), also where the
// caller takes no point; 1.19 s since the search is made only for callers
// that report the point.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <string>

#include "bench_command.h"
#include "bench_temp_dir.h"

namespace {

void BM_DemoBatch(benchmark::State& state)
{
    const std::string dir = bench_temp_dir();
    if (dir.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string src = KORVEL_SOURCE_DIR;
    ::mkdir((dir + "/home").c_str(), 0700);
    ::mkdir((dir + "/examples").c_str(), 0755);
    const std::string setup = "cp '" + src + "examples/demo.pcb' '" + src + "examples/demo.mac' '" + dir + "/' && cp '" +
                              src + "examples/fixture.job' '" + dir + "/examples/'";
    if (std::system(setup.c_str()) != 0) {
        state.SkipWithError("the sample board could not be copied");
        return;
    }
    bench_time_command(state, "cd '" + dir + "' && rm -rf out home/* && KORVEL_HEADLESS=1 KORVEL='" + dir +
                                  "/home' '" KORVEL_PROGRAM "' /M demo.mac demo.pcb >/dev/null 2>&1");
}
BENCHMARK(BM_DemoBatch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
