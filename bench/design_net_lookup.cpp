// Net lookup by name as the readers do it, once per record, on generated
// files of 20,000 nets:
// - the design file: 25,000 eight-pin parts (200,000 pins, each naming its
//   net, the nets named in a scattered order) and then a section per net
//   in name order, each of which finds its net and moves it to the end of
//   the list; read into a reset job;
// - a PADS file of a signal per net, the first 1,000 joining two of its
//   2,000 two-pin parts each, imported into a reset job.
// Each reports the nets made (20,000) and the pins or parts read.
//
// Measured (release, taskset -c 9, processor time, median of 5, the build
// before and this one run one after the other):
//                         before      after
//   design file read      45,112 ms   430 ms
//   PADS import            7,868 ms   4,413 ms
// Before, every lookup walked the net list comparing names without regard
// to case (and the design reader walked it again to find the net before the
// one it moves), so both grew as records times nets. What is left of the
// PADS import is mostly the reader's table of shortened net names
// (cad_short_name), searched from its start for each name too; with the
// indexes of bench/cad_names.cpp, 3,874 ms -> 273 ms (taskset -c 12, median
// of 5).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "bench_app_state.h"
#include "bench_pads_file.h"
#include "bench_temp_dir.h"
#include "checks/checks.h"
#include "design/design.h"
#include "frame/frame.h"
#include "model/model.h"
#include "pads/pads.h"
#include "plat/plat.h"
#include "plat/testdriver.h"

namespace {

constexpr int kNlNets = 20000;
constexpr int kNlParts = 25000;       // eight pins each
constexpr int kNlPadsParts = 2000;    // two pins each

// The net of pin p of part c: consecutive pins name nets far apart.
int nl_net_of(int c, int p) { return int((std::int64_t(c) * 8 + p) * 7919 % kNlNets); }

// The sample board with its parts and nets replaced by the generated ones.
std::string nl_design_file()
{
    std::ifstream in(KORVEL_SOURCE_DIR "examples/demo.pcb");
    std::stringstream sample;
    sample << in.rdbuf();
    const std::string text = sample.str();
    const std::size_t cmp = text.find("*CMP_LIST\n"), cmp_end = text.find("*END_CMP_LIST\n");
    const std::size_t nets = text.find("*NETS\n"), nets_end = text.find("*END_NETS\n");
    if (cmp == std::string::npos || cmp_end == std::string::npos || nets == std::string::npos ||
        nets_end == std::string::npos)
        return "";
    static const int kPinXy[8][2] = {{-3810000, -3810000}, {-1270000, -3810000}, {1270000, -3810000},
                                     {3810000, -3810000},  {-3810000, 3810000},  {-1270000, 3810000},
                                     {1270000, 3810000},   {3810000, 3810000}};
    std::string out = text.substr(0, cmp) + "*CMP_LIST\n";
    char line[160];
    int id = 1000;
    for (int c = 0; c < kNlParts; ++c) {
        std::snprintf(line, sizeof line, "*CMP DIL8\nLOC %d %d\nANGLE 0.000000\nFLIP 0\nSTEP&REPEAT 0\n*PINS3 8\n",
                      (c % 160) * 1000000, (c / 160) * 1000000);
        out += line;
        for (int p = 0; p < 8; ++p) {
            std::snprintf(line, sizeof line, "%d %d %d 1 2 -1 0 %d N%d\n", kPinXy[p][0], kPinXy[p][1], p + 1, id++,
                          nl_net_of(c, p));
            out += line;
        }
        std::snprintf(line, sizeof line, "*END_PINS\n*REFDES_STR \"U%d\"\n*DEVNAME_STR \"X\"\n*END_CMP\n", c + 1);
        out += line;
    }
    out += text.substr(cmp_end, nets - cmp_end) + "*NETS\n";
    for (int n = 0; n < kNlNets; ++n) {
        std::snprintf(line, sizeof line, "*NET N%d\n*END_NET\n", n);
        out += line;
    }
    return out + text.substr(nets_end);
}

// An application state with its window and design, as the program makes it.
AppState* nl_state()
{
    static AppState* made = bench_app_state(bench_temp_dir());
    return made;
}

int nl_net_count(AppState* app)
{
    int n = 0;
    for (NetRec* net = net_first(app); net; net = net_next(net))
        ++n;
    return n;
}

int nl_pin_count(AppState* app)
{
    int n = 0;
    for (NetRec* net = net_first(app); net; net = net_next(net))
        for (void* node = net_pin_ref_first(net); node; node = net_pin_ref_next(node))
            ++n;
    return n;
}

void BM_DesignFileRead(benchmark::State& state)
{
    const std::string path = bench_temp_file("nets.pcb");
    AppState* app = nl_state();
    std::ofstream(path) << nl_design_file();
    for (auto _ : state) {
        app_job_reset(app);
        std::FILE* f = std::fopen(path.c_str(), "r");
        const int read = f ? dsn_read(app, 0, f) : 0;
        if (f)
            std::fclose(f);
        if (!read) {
            std::fprintf(stderr, "%s\n", plat::ui_log_text().c_str());
            state.SkipWithError("the design file was not read");
            break;
        }
    }
    state.counters["nets"] = nl_net_count(app);
    state.counters["pins"] = nl_pin_count(app);
    app_job_reset(app);
}
BENCHMARK(BM_DesignFileRead)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PadsImport(benchmark::State& state)
{
    const std::string path = bench_temp_file("nets.asc");
    AppState* app = nl_state();
    std::ofstream(path) << bench_pads_file({kNlPadsParts, kNlNets, 0, [](int n) { return "N" + std::to_string(n); }});
    for (auto _ : state) {
        app_job_reset(app);
        if (!pads_import(app, 1, 2, path.c_str())) {
            std::fprintf(stderr, "%s\n", plat::ui_log_text().c_str());
            state.SkipWithError("the PADS file was not imported");
            break;
        }
    }
    state.counters["nets"] = nl_net_count(app);
    int parts = 0;
    for (Component* c = cmp_first(app); c; c = cmp_next(c))
        ++parts;
    state.counters["parts"] = parts;
    app_job_reset(app);
}
BENCHMARK(BM_PadsImport)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
