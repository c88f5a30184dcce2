// The IPC writers on a generated board: n nets on a square field, each a
// short 10-mil trace on Top. The IPC-D-350 body of the Top layer (a feature
// record per trace, with its net's alias) and the IPC-D-356 adjacency
// records (the nets that come within 25 mil of each other, by alias). Each
// reports a checksum of what it wrote (the label, FNV-1a of the file),
// which a change must keep.
// Release, pinned to core 9, median of 5 in alternating rounds, ms, before
// -> after finding a net's alias through an index (each a walk over all
// aliases before: the IPC-D-350 writer per feature record, the adjacency
// records per net named), the same files (25,000 nets: 7a0697e6a1909cba and
// 73f1c6b9bab29675):
//   IPC-D-350 layer      8,000 576 -> 26.1   25,000 6,149 -> 88.2   (n^2.08 -> n^1.07)
//   IPC-D-356 adjacency  8,000 376 -> 335    25,000 1,502 -> 996    (n^1.22 -> n^0.96)
// (the adjacency pairs by the sweep over the boxes' left edges in both).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "aperture/aperture.h"
#include "bench_temp_dir.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "bench_checksum.h"
#include "headless_view.h"
#include "photoplot/photoplot.h"
#include "testfix/testfix.h"

namespace {

constexpr std::int32_t kIeMil = 12700;
constexpr int kIeTrace = 10;  // 10 mil round

// n nets of one trace each on Top; the Top layer
LayerRec* ie_board(AppState* s, int n)
{
    s->window->dc = nullptr;
    LayerRec* top = lyr_find(s->current_list, 0);
    top->type = 0;
    apt_table_set_from_params(s->apertures, kIeTrace, 1, 10 * kIeMil, 0, 0.0, nullptr, nullptr);
    mc_flyprobe_setdefadj(s, 25 * kIeMil);
    const auto side = std::int32_t(std::sqrt(double(n)) * 150.0);
    std::mt19937 rng(2203);
    std::uniform_int_distribution<std::int32_t> at(0, side), leg(-100, 100);
    for (int i = 0; i < n; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "N%d", i);
        NetRec* net = net_create(s, net_list(s), name);
        const std::int32_t x = at(rng), y = at(rng);
        DrawAttr attr{top, kIeTrace, 0x80, -1};
        ListHead* v = vtx_list_new();
        vtx_append(v, x * kIeMil, y * kIeMil, 0);
        vtx_append(v, (x + leg(rng)) * kIeMil, (y + leg(rng)) * kIeMil, 0);
        itm_add_line(s, net_items(net), v, &attr, net, 1);
    }
    return top;
}

void ie_report(benchmark::State& st, const std::string& path, int n)
{
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::uint64_t h = bench_checksum(kBenchChecksumStart, text);
    char sum[24];
    std::snprintf(sum, sizeof sum, "file %016llx", static_cast<unsigned long long>(h));
    st.SetLabel(sum);
    st.counters["nets"] = n;
    st.counters["bytes"] = double(text.size());
}

void BM_Ipc350Layer(benchmark::State& st)
{
    const int n = int(st.range(0));
    HeadlessView app(64, 1000);
    AppState* s = app.state;
    if (!s) {
        st.SkipWithError("no program state");
        return;
    }
    LayerRec* top = ie_board(s, n);
    const std::string path = bench_temp_file("layer.ipc");
    for (auto _ : st) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) {
            st.SkipWithError("no temporary file");
            break;
        }
        const std::clock_t t0 = std::clock();
        ipc_write_layer_body(s, f, top, 0);
        st.SetIterationTime(double(std::clock() - t0) / CLOCKS_PER_SEC);
        std::fclose(f);
    }
    ie_report(st, path, n);
    net_remove_all(s, net_list(s), 1);
}

void BM_Ipc356Adjacency(benchmark::State& st)
{
    const int n = int(st.range(0));
    HeadlessView app(64, 1000);
    AppState* s = app.state;
    if (!s) {
        st.SkipWithError("no program state");
        return;
    }
    ie_board(s, n);
    s->command->macro_running = 1;
    const std::string path = bench_temp_file("adjacency.ipc");
    for (auto _ : st) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) {
            st.SkipWithError("no temporary file");
            break;
        }
        const std::clock_t t0 = std::clock();
        NetAlias* aliases = ipc_build_aliases(s, f);
        ipc_write_adjacency(s, aliases, f, 0);
        ipc_free_aliases(aliases);
        st.SetIterationTime(double(std::clock() - t0) / CLOCKS_PER_SEC);
        std::fclose(f);
    }
    s->command->macro_running = 0;
    ie_report(st, path, n);
    net_remove_all(s, net_list(s), 1);
}

BENCHMARK(BM_Ipc350Layer)->Arg(2000)->Arg(8000)->Arg(25000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Ipc356Adjacency)->Arg(2000)->Arg(8000)->Arg(25000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
