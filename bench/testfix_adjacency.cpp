// Net adjacency of a generated board (500 to 2,000 nets, each an L-shaped
// round-ended trace on the top or the bottom layer, the bottom at its own
// smaller distance) beside python3 with shapely doing the same work on the
// same shapes (tests/data/ipc/adjacency_oracle.py: one STRtree query per
// shape, exact distances). Ours is timed in processor time, shapely's query
// and distance tests by the script. Each size reports "pairs", "mismatch"
// (pairs one side finds and the other does not: must be 0), shapely's time
// and the ratio (ours over shapely's; the target is 1 or less).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "bench_temp_dir.h"
#include "bench_checksum.h"
#include "headless_view.h"
#include "testfix/testfix.h"

namespace {

constexpr std::int32_t kAbMil = 12700;
constexpr int kAbTrace = 10;  // 10 mil round

void BM_NetAdjacency(benchmark::State& st)
{
    const int n = int(st.range(0));
    HeadlessView app(64, 1000);
    AppState* s = app.state;
    if (!s) {
        st.SkipWithError("no program state");
        return;
    }
    s->window->dc = nullptr;
    LayerRec* top = lyr_find(s->current_list, 0);
    LayerRec* bottom = lyr_find(s->current_list, 1);
    top->type = 0;
    bottom->type = 3;
    apt_table_set_from_params(s->apertures, kAbTrace, 1, 10 * kAbMil, 0, 0.0, nullptr, nullptr);
    mc_flyprobe_setdefadj(s, 25 * kAbMil);
    mc_flyprobe_setlyradj(s, 15 * kAbMil, lyr_number(bottom));
    // about one neighbour a net: 2,000 nets on 6,700 mils square
    const auto side = std::int32_t(std::sqrt(double(n)) * 150.0);
    std::mt19937 rng(3791);
    std::uniform_int_distribution<std::int32_t> at(0, side), leg(-300, 300);
    std::ostringstream json;
    json << "{\"distance\": {\"top\": 25, \"bottom\": 15}, \"vias\": [], \"tracks\": [";
    std::vector<NetRec*> nets;
    for (int i = 0; i < n; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "N%d", i);
        NetRec* net = net_create(s, net_list(s), name);
        nets.push_back(net);
        const std::int32_t x = at(rng), y = at(rng), x2 = x + leg(rng), y2 = y + leg(rng);
        LayerRec* on = i % 2 ? bottom : top;
        DrawAttr attr{on, kAbTrace, 0x80, -1};
        ListHead* v = vtx_list_new();
        vtx_append(v, x * kAbMil, y * kAbMil, 0);
        vtx_append(v, x2 * kAbMil, y * kAbMil, 0);
        vtx_append(v, x2 * kAbMil, y2 * kAbMil, 0);
        itm_add_line(s, net_items(net), v, &attr, net, 1);
        json << (i ? ", " : "") << "{\"net\": \"" << name << "\", \"layer\": \"" << (i % 2 ? "bottom" : "top")
             << "\", \"width\": 10, \"points\": [[" << x << ", " << y << "], [" << x2 << ", " << y << "], [" << x2
             << ", " << y2 << "]]}";
    }
    json << "]}";
    s->command->macro_running = 1;
    std::set<std::pair<std::string, std::string>> ours;
    double seconds = 0;
    for (auto _ : st) {
        ProbotJob* job = fp_job_new();
        const std::clock_t t0 = std::clock();
        fp_adj_compute(s, job, 0);
        seconds = double(std::clock() - t0) / CLOCKS_PER_SEC;
        st.SetIterationTime(seconds);
        ours.clear();
        for (int i = 0; i < job->net_count; ++i)
            for (ProbotAdj* a = job->nets[i].adjacent; a; a = a->next) {
                std::string p = job->nets[i].net->name, q = a->net->name;
                ours.insert(p < q ? std::make_pair(p, q) : std::make_pair(q, p));
            }
        fp_job_free(job);
    }
    s->command->macro_running = 0;
    st.counters["nets"] = n;
    st.counters["pairs"] = double(ours.size());
    const std::string data = app.home + "/board.json", result = app.home + "/pairs.json";
    std::ofstream(data) << json.str();
    // KORVEL_BENCH_KEEP=file keeps the shapes, to look at a mismatch
    if (const char* keep = std::getenv("KORVEL_BENCH_KEEP"))
        std::ofstream(keep) << json.str();
    const std::string cmd = std::string("/usr/bin/python3 '" KORVEL_SOURCE_DIR "tests/data/ipc/adjacency_oracle.py' '") +
                            data + "' > '" + result + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) {
        st.counters["shapely_s"] = -1;
        return;
    }
    // {"pairs": [["N1", "N7"], ...], "seconds": t}
    std::ifstream in(result);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<std::pair<std::string, std::string>> theirs;
    for (std::size_t at = text.find("[[") + 1; at != std::string::npos && text[at] == '[';) {
        const std::size_t a0 = text.find('"', at) + 1, a1 = text.find('"', a0);
        const std::size_t b0 = text.find('"', a1 + 1) + 1, b1 = text.find('"', b0);
        theirs.insert({text.substr(a0, a1 - a0), text.substr(b0, b1 - b0)});
        at = text.find(']', b1) + 1;
        at = text[at] == ',' ? at + 2 : std::string::npos;
    }
    std::size_t mismatch = 0;
    for (const auto& p : ours)
        if (!theirs.count(p) && ++mismatch <= 3)
            std::fprintf(stderr, "ours only: %s %s\n", p.first.c_str(), p.second.c_str());
    for (const auto& p : theirs)
        if (!ours.count(p) && ++mismatch <= 6)
            std::fprintf(stderr, "shapely's only: %s %s\n", p.first.c_str(), p.second.c_str());
    const double shapely = std::atof(text.c_str() + text.find("\"seconds\":") + 10);
    st.counters["mismatch"] = double(mismatch);
    st.counters["shapely_s"] = shapely;
    st.counters["ratio"] = shapely > 0 ? seconds / shapely : -1;
    net_remove_all(s, net_list(s), 1);
}

BENCHMARK(BM_NetAdjacency)->Arg(500)->Arg(1000)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The Probot export of a generated board: n nets on a square field, each a
// short trace on the top and two test points, one at each of the trace's
// ends (so the columns of the files are about as many as the points).
// Reports a checksum of the file set (the label, FNV-1a of every file's name
// and bytes in name order), which a change must keep.
// Release, pinned to core 9, median of 5 in alternating rounds, ms, before
// -> after finding entries by net and columns by x through an index and the
// adjacency pairs by a sweep over the boxes' left edges (each a search over
// all entries or columns before): 8,000 nets 738 -> 193, 25,000 nets 8,128
// -> 581 (growth n^2.1 -> n^0.97); the same checksums (2,000 / 8,000 /
// 25,000: def0b608d37d7648 / dbd626bdc6e64cc9 / 917da1221e089827).
// The test points at the places the board gives, or on a grid of that many
// mils (0: none), as a fixture's grid puts them.
void pb_export_run(benchmark::State& st, int n, int grid)
{
    HeadlessView app(64, 1000);
    AppState* s = app.state;
    if (!s) {
        st.SkipWithError("no program state");
        return;
    }
    s->window->dc = nullptr;
    LayerRec* top = lyr_find(s->current_list, 0);
    top->type = 0;
    apt_table_set_from_params(s->apertures, kAbTrace, 1, 10 * kAbMil, 0, 0.0, nullptr, nullptr);
    mc_flyprobe_setdefadj(s, 25 * kAbMil);
    const auto side = std::int32_t(std::sqrt(double(n)) * 150.0);
    std::mt19937 rng(5147);
    std::uniform_int_distribution<std::int32_t> at(0, side), leg(-60, 60);
    for (int i = 0; i < n; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "N%d", i);
        NetRec* net = net_create(s, net_list(s), name);
        const std::int32_t x = at(rng), y = at(rng), x2 = x + leg(rng), y2 = y + leg(rng);
        DrawAttr attr{top, kAbTrace, 0x80, -1};
        ListHead* v = vtx_list_new();
        vtx_append(v, x * kAbMil, y * kAbMil, 0);
        vtx_append(v, x2 * kAbMil, y2 * kAbMil, 0);
        itm_add_line(s, net_items(net), v, &attr, net, 1);
        for (int end = 0; end < 2; ++end) {
            TestPoint* tp = tp_new();
            tp->id = tf_next_id(net_test_points(net));
            const std::int32_t tx = end ? x2 : x, ty = end ? y2 : y;
            tp->x = tp->obj_x = (grid ? (tx + grid / 2) / grid * grid : tx) * kAbMil;
            tp->y = tp->obj_y = (grid ? (ty + grid / 2) / grid * grid : ty) * kAbMil;
            tp->side = 1;
            tp->probed_side = 3;
            tp->net = net;
            tp_add(s, net_test_points(net), tp);
        }
    }
    s->command->macro_running = 1;
    const std::string dir = bench_temp_file("probot");
    const std::string base = dir + "/job";
    if (dir.empty() || std::system(("mkdir -p '" + dir + "'").c_str()) != 0) {
        st.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : st) {
        const std::clock_t t0 = std::clock();
        const int written = fp_export(s, base.c_str());
        st.SetIterationTime(double(std::clock() - t0) / CLOCKS_PER_SEC);
        if (!written) {
            st.SkipWithError("the export failed");
            break;
        }
    }
    s->command->macro_running = 0;
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                names.insert(e->d_name);
        closedir(d);
    }
    std::uint64_t h = kBenchChecksumStart;
    auto mix = [&h](const std::string& text) { h = bench_checksum(h, text); };
    std::size_t bytes = 0;
    for (const std::string& name : names) {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        mix(name);
        mix(text);
        bytes += text.size();
    }
    st.counters["nets"] = n;
    st.counters["files"] = double(names.size());
    st.counters["bytes"] = double(bytes);
    char sum[24];
    std::snprintf(sum, sizeof sum, "files %016llx", static_cast<unsigned long long>(h));
    st.SetLabel(sum);
    net_remove_all(s, net_list(s), 1);
}

void BM_ProbotExport(benchmark::State& st) { pb_export_run(st, int(st.range(0)), 0); }
BENCHMARK(BM_ProbotExport)->Arg(2000)->Arg(8000)->Arg(25000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The same on a grid of 100 mil: 238 columns of about 210 points each at
// 25,000 nets. 74.5 ms (taskset -c 12, median of 5), of which the export's
// own code, with the walk down a column for each point inlined in it, takes
// 15%: the walk is not worth an index.
void BM_ProbotExportGrid(benchmark::State& st) { pb_export_run(st, int(st.range(0)), 100); }
BENCHMARK(BM_ProbotExportGrid)->Arg(25000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
