// The DRC's three clearance checks (track-track, track-pad, pad-pad) on one
// dense layer of random round pads and single-segment round-ended traces in
// 5,000 nets, two pads to a trace, at constant density from 25,000 to
// 200,000 objects. Beside it python3 with shapely: an STRtree "dwithin"
// query on the centre lines (each object's box grown by the clearance and
// twice the widest half width) plus the exact pair distances (centre-line
// distance less both half widths), same-net pairs left out; both sides
// timed in processor time (the machine may be shared). Each size
// reports the violating object pairs of both sides (they must agree: the
// "mismatch" counter, pairs within 2 units of the clearance not counted),
// shapely's time for the same work and the ratio of the two; the fitted
// complexity of the checks is printed at the end (n log n expected).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "headless_view.h"

namespace {

constexpr std::int32_t kClMil = 12700;
constexpr std::int32_t kClClearance = 5 * kClMil;
constexpr std::int32_t kClPad = 20 * kClMil;    // pad diameter
constexpr std::int32_t kClTrace = 8 * kClMil;   // trace width
constexpr std::int32_t kClPitch = 45 * kClMil;  // board side per sqrt(object)
constexpr int kClNets = 5000;
constexpr int kClPadCode = 10;

struct ClObject {
    bool pad;
    std::int32_t x1, y1, x2, y2;
    int net;
};

std::vector<ClObject> cl_scene(int n)
{
    std::vector<ClObject> out;
    std::uint32_t seed = 2024;
    auto rnd = [&seed](std::uint32_t m) {
        seed = seed * 1664525u + 1013904223u;
        return std::int32_t((seed >> 4) % m);
    };
    const auto side = std::uint32_t(std::sqrt(double(n)) * kClPitch);
    std::set<std::pair<std::int32_t, std::int32_t>> used;
    while (int(out.size()) < n) {
        ClObject o{};
        o.pad = out.size() % 3 != 2;
        o.x1 = rnd(side);
        o.y1 = rnd(side);
        o.net = rnd(kClNets);
        if (!o.pad) {
            o.x2 = o.x1 + rnd(60 * kClMil) - 30 * kClMil;
            o.y2 = o.y1 + rnd(60 * kClMil) - 30 * kClMil;
        }
        // objects are known by their first point
        if (!used.insert({o.x1, o.y1}).second || (!o.pad && (o.x2 == o.x1 && o.y2 == o.y1)))
            continue;
        out.push_back(o);
    }
    return out;
}

using ClPair = std::tuple<int, int, int>;  // kind, lower object, higher object

struct ClRun {
    std::set<ClPair> pairs;
    double seconds = 0;
};

// python3 + shapely on the same objects: the pairs closer than the
// clearance (and those within 2 units of it, which either side may take)
std::string cl_oracle_script()
{
    return R"PY(
import sys, time, warnings
warnings.filterwarnings("ignore")
from shapely.geometry import Point, LineString, box
from shapely.strtree import STRtree
clear = int(sys.argv[2])
objs = []
for line in open(sys.argv[1]):
    f = line.split()
    if f[0] == 'P':
        objs.append((True, Point(int(f[1]), int(f[2])), int(f[3]) / 2.0, int(f[4])))
    else:
        objs.append((False, LineString([(int(f[1]), int(f[2])), (int(f[3]), int(f[4]))]), int(f[5]) / 2.0, int(f[6])))
t0 = time.process_time()
geoms = [o[1] for o in objs]
tree = STRtree(geoms)
reach = clear + 2 * max(o[2] for o in objs)
out, near = [], []
for i, g in enumerate(geoms):
    x0, y0, x1, y1 = g.bounds
    for j in tree.query_items(box(x0 - reach, y0 - reach, x1 + reach, y1 + reach)):
        if i >= j or objs[i][3] == objs[j][3]:
            continue
        d = g.distance(geoms[j]) - objs[i][2] - objs[j][2]
        if d >= clear + 2:
            continue
        kind = 1 if objs[i][0] and objs[j][0] else (4 if not objs[i][0] and not objs[j][0] else 2)
        (near if abs(d - clear) <= 2 else out).append((kind, i, j))
t1 = time.process_time()
print('time', t1 - t0)
for k, i, j in out:
    print('pair', k, i, j)
for k, i, j in near:
    print('near', k, i, j)
)PY";
}

struct ClOracle {
    std::set<ClPair> pairs, near;
    double seconds = -1;
};

ClOracle cl_oracle(const std::vector<ClObject>& objs, const std::string& dir)
{
    ClOracle o;
    const std::string data = dir + "/objects.txt", script = dir + "/clearance_oracle.py", out = dir + "/pairs.txt";
    {
        std::ofstream f(data);
        for (const ClObject& c : objs)
            if (c.pad)
                f << "P " << c.x1 << ' ' << c.y1 << ' ' << kClPad << ' ' << c.net << '\n';
            else
                f << "T " << c.x1 << ' ' << c.y1 << ' ' << c.x2 << ' ' << c.y2 << ' ' << kClTrace << ' ' << c.net
                  << '\n';
        std::ofstream s(script);
        s << cl_oracle_script();
    }
    const std::string cmd = "/usr/bin/python3 " + script + " " + data + " " + std::to_string(kClClearance) + " > " + out;
    if (std::system(cmd.c_str()) != 0)
        return o;
    std::ifstream in(out);
    std::string word;
    while (in >> word) {
        if (word == "time") {
            in >> o.seconds;
            continue;
        }
        int k = 0, i = 0, j = 0;
        in >> k >> i >> j;
        (word == "pair" ? o.pairs : o.near).insert({k, i, j});
    }
    return o;
}

// The program with the scene on layer 1 (Top), nothing drawn.
struct ClApp : HeadlessView {
    LayerRec* layer = nullptr;
    std::map<std::pair<std::int32_t, std::int32_t>, int> by_point;

    explicit ClApp(const std::vector<ClObject>& objs) : HeadlessView(64, 1000)
    {
        if (!state)
            return;
        state->window->dc = nullptr;
        layer = lyr_find(state->current_list, 0);
        layer->type = 0;
        layer->status = 0;
        apt_table_set_from_params(state->apertures, kClPadCode, 1, kClPad, 0, 0.0, nullptr, nullptr);
        if (!state->drc_violations)
            state->drc_violations = lst_new();
        drc_state_init(state);
        std::vector<NetRec*> nets;
        for (int i = 0; i < kClNets; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "N%d", i);
            nets.push_back(net_create(state, net_list(state), name));
        }
        std::int32_t maxx = 0, maxy = 0;
        for (std::size_t i = 0; i < objs.size(); ++i) {
            const ClObject& c = objs[i];
            by_point[{c.x1, c.y1}] = int(i);
            NetRec* net = nets[std::size_t(c.net)];
            if (c.pad) {
                pad_create(state, dsn_pad_list(state), c.x1, c.y1, layer, kClPadCode, net, 1);
            } else {
                by_point[{c.x2, c.y2}] = int(i);
                DrawAttr attr{layer, -1, 0x80, kClTrace};
                ListHead* v = vtx_list_new();
                vtx_append(v, c.x1, c.y1, 0);
                vtx_append(v, c.x2, c.y2, 0);
                itm_add_line(state, dsn_item_list(state), v, &attr, net, 1);
            }
            maxx = std::max({maxx, c.x1, c.x2});
            maxy = std::max({maxy, c.y1, c.y2});
        }
        state->command->macro_running = 1;
        state->command->p1x = -kClPitch;
        state->command->p1y = -kClPitch;
        state->command->p2x = maxx + kClPitch;
        state->command->p2y = maxy + kClPitch;
    }
    ~ClApp()
    {
        if (state) {
            drc_markers_clear_all(state);
            state->command->macro_running = 0;
        }
    }
    int object_of(const DrcViolationEnd& e)
    {
        if (e.marker_kind == 6) {
            auto* p = static_cast<PadNode*>(e.marker);
            auto it = by_point.find({p->x, p->y});
            return it == by_point.end() ? -1 : it->second;
        }
        if (e.marker_kind == 1) {
            VertexNode* v = vtx_first(itm_vertices(static_cast<Item*>(e.marker)));
            auto it = v ? by_point.find({v->x, v->y}) : by_point.end();
            return it == by_point.end() ? -1 : it->second;
        }
        return -1;
    }
    ClRun run()
    {
        ClRun r;
        drc_violations_clear(state);
        const std::clock_t t0 = std::clock();
        const int number = lyr_number(layer);
        drc_check_trktrk(state, 0, number, kClClearance, "");
        drc_check_trkpad(state, 0, number, kClClearance, "");
        drc_check_padpad(state, 0, number, kClClearance, "");
        r.seconds = double(std::clock() - t0) / CLOCKS_PER_SEC;
        for (DrcViolation* v = drc_violations_first(state); v; v = v->next) {
            const int a = object_of(v->end1), b = object_of(v->end2);
            const int kind = v->kind == DRCF_PADPAD ? 1 : v->kind == DRCF_TRKPAD ? 2 : 4;
            r.pairs.insert({kind, std::min(a, b), std::max(a, b)});
        }
        return r;
    }
};

void BM_ClearanceChecks(benchmark::State& st)
{
    const int n = int(st.range(0));
    const std::vector<ClObject> objs = cl_scene(n);
    ClApp app(objs);
    if (!app.state) {
        st.SkipWithError("no program state");
        return;
    }
    ClRun last;
    for (auto _ : st) {
        last = app.run();
        st.SetIterationTime(last.seconds);
    }
    st.SetComplexityN(n);
    st.counters["objects"] = n;
    st.counters["pairs"] = double(last.pairs.size());
    const ClOracle o = cl_oracle(objs, app.home);
    if (o.seconds < 0) {
        st.counters["shapely_s"] = -1;
        return;
    }
    int mismatch = 0;
    for (const ClPair& p : last.pairs)
        mismatch += o.pairs.count(p) || o.near.count(p) ? 0 : 1;
    for (const ClPair& p : o.pairs)
        mismatch += last.pairs.count(p) ? 0 : 1;
    st.counters["mismatch"] = mismatch;
    st.counters["shapely_s"] = o.seconds;
    st.counters["ratio"] = last.seconds / o.seconds;
}

}  // namespace

BENCHMARK(BM_ClearanceChecks)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
