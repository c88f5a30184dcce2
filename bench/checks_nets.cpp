// The net checks at growing sizes, each beside python3 with shapely and
// networkx doing the same work on the same shapes, both timed in processor
// time (the machine may be shared):
// - opens of one net of round pads and round-ended traces at constant
//   density (5,000 to 40,000 members): the groups the check finds against
//   the connected components of the touch graph (an STRtree query per shape,
//   exact distances less both radii);
// - netlist extraction of a board of grid-aligned rectangles on two layers
//   (pads, traces, through vias, drill holes; 12,500 to 100,000 objects) on
//   the rule library's own layers, united regions and point queries, as the
//   program runs it: the nets against the components of the overlap graph.
// Each size reports "mismatch" (must be 0), shapely's time and the ratio;
// the fitted complexity is printed at the end (n log n expected). Also the
// netlist export's component section (below).
//
// Extraction on the rule library's own regions (release, one run, load
// average 28), extraction / shapely in ms, mismatch 0 at every size:
// 12,500 165 / 233, 25,000 520 / 519, 50,000 811 / 1,000, 100,000 2,098 /
// 3,062. The points are located in one pass over each layer's sweep; asked
// one by one in the design's order each walked the sweep from where the
// last one left it (the double of the regions hid that).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "fabrules/fabrules.h"
#include "headless_view.h"
#include "model/walk_records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

constexpr std::int32_t kNbMil = 12700;

double nb_seconds(std::clock_t from) { return double(std::clock() - from) / CLOCKS_PER_SEC; }

// Runs a python script on a data file; its output's words in order.
std::vector<std::string> nb_python(const std::string& dir, const char* script, const std::string& data)
{
    const std::string file = dir + "/data.txt", code = dir + "/oracle.py", out = dir + "/out.txt";
    std::ofstream(file) << data;
    std::ofstream(code) << script;
    std::vector<std::string> words;
    if (std::system(("/usr/bin/python3 " + code + " " + file + " > " + out + " 2>/dev/null").c_str()) != 0)
        return words;
    std::ifstream in(out);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// ---- opens of one net -------------------------------------------------------------------

constexpr const char* kNbOpensScript = R"PY(
import sys, time, warnings
warnings.filterwarnings('ignore')
import networkx as nx
from shapely.geometry import Point, LineString, box
from shapely.strtree import STRtree
shapes = []
for line in open(sys.argv[1]):
    w = line.split()
    v = [float(x) for x in w[1:]]
    if w[0] == 'P':
        shapes.append((Point(v[0], v[1]), v[2]))
    else:
        shapes.append((LineString([(v[0], v[1]), (v[2], v[3])]), v[4]))
t0 = time.process_time()
geoms = [s for s, _ in shapes]
tree = STRtree(geoms)
index = {id(s): i for i, s in enumerate(geoms)}
reach = 2 * max(r for _, r in shapes) + 1
g = nx.Graph()
g.add_nodes_from(range(len(shapes)))
for i, (a, ra) in enumerate(shapes):
    x0, y0, x1, y1 = a.bounds
    for j in tree.query(box(x0 - reach, y0 - reach, x1 + reach, y1 + reach)):
        j = index[id(j)] if hasattr(j, 'geom_type') else int(j)
        if j > i and a.distance(geoms[j]) - ra - shapes[j][1] < 1:
            g.add_edge(i, j)
n = nx.number_connected_components(g)
print('time', time.process_time() - t0)
print('groups', n)
)PY";

constexpr int kNbOpPad = 10;   // 20 mil round
constexpr int kNbOpThin = 12;  // 10 mil round

LayerRec* nb_marks = nullptr;
LayerRec* nb_mark_layer(AppState*) { return nb_marks; }

void BM_NetOpens(benchmark::State& st)
{
    const int n = int(st.range(0));
    HeadlessView app(64, 1000);
    AppState* s = app.state;
    if (!s) {
        st.SkipWithError("no program state");
        return;
    }
    s->window->dc = nullptr;
    s->settings->unit_system = 1;
    LayerRec* top = lyr_find(s->current_list, 0);
    top->type = 0;
    top->status = 0;
    nb_marks = lyr_find(s->current_list, 2);
    nb_marks->type = 13;
    nb_marks->status = 0;
    chk_set_mark_layer_service(nb_mark_layer);
    apt_table_set_from_params(s->apertures, kNbOpPad, 1, 20 * kNbMil, 0, 0.0, nullptr, nullptr);
    apt_table_set_from_params(s->apertures, kNbOpThin, 1, 10 * kNbMil, 0, 0.0, nullptr, nullptr);
    NetRec* net = net_create(s, net_list(s), "GND");
    // the density of the opens tests' random nets: 160 members on 2,000 mils
    const auto side = std::int32_t(std::sqrt(n / 160.0) * 2000 * kNbMil);
    std::mt19937 rng(8126);
    std::uniform_int_distribution<std::int32_t> at(0, side), step(-300 * kNbMil, 300 * kNbMil);
    std::ostringstream shapes;
    for (int i = 0; i < n; ++i) {
        const DbPoint p{at(rng), at(rng)};
        if (i % 3 == 0) {
            pad_create(s, net_pads(net), p.x, p.y, top, kNbOpPad, net, 1);
            shapes << "P " << p.x << ' ' << p.y << ' ' << 10 * kNbMil << '\n';
        } else {
            const DbPoint q{p.x + step(rng), p.y + step(rng)};
            DrawAttr attr{top, kNbOpThin, 0x80, -1};
            ListHead* v = vtx_list_new();
            vtx_append(v, p.x, p.y, 0);
            vtx_append(v, q.x, q.y, 0);
            itm_add_line(s, net_items(net), v, &attr, net, 1);
            shapes << "L " << p.x << ' ' << p.y << ' ' << q.x << ' ' << q.y << ' ' << 5 * kNbMil << '\n';
        }
    }
    s->command->macro_running = 1;
    DrawAttr marks = chk_mark_attr_init();
    long groups = 0;
    double seconds = 0;
    for (auto _ : st) {
        std::FILE* log = std::tmpfile();
        chk_log_set(log);
        const std::clock_t t0 = std::clock();
        chk_net_opens(s, net, 0, &marks);
        seconds = nb_seconds(t0);
        st.SetIterationTime(seconds);
        chk_log_set(nullptr);
        std::rewind(log);
        groups = 1;
        for (int c; (c = std::fgetc(log)) != EOF;)
            groups += c == '\n';
        std::fclose(log);
    }
    s->command->macro_running = 0;
    chk_set_mark_layer_service(nullptr);
    st.SetComplexityN(n);
    st.counters["members"] = n;
    st.counters["groups"] = double(groups);
    const std::vector<std::string> o = nb_python(app.home, kNbOpensScript, shapes.str());
    if (o.size() != 4) {
        st.counters["shapely_s"] = -1;
        return;
    }
    const double shapely = std::atof(o[1].c_str());
    st.counters["mismatch"] = std::abs(double(groups) - std::atof(o[3].c_str()));
    st.counters["shapely_s"] = shapely;
    st.counters["ratio"] = seconds / shapely;
}

// ---- extraction on a region double -------------------------------------------------------

constexpr const char* kNbExtractScript = R"PY(
import sys, time, warnings
warnings.filterwarnings('ignore')
import networkx as nx
from shapely.geometry import box
from shapely.strtree import STRtree
by_layer = {}
ids = set()
for line in open(sys.argv[1]):
    w = line.split()
    obj, layer = int(w[0]), int(w[1])
    ids.add(obj)
    by_layer.setdefault(layer, []).append((obj, box(*[float(v) for v in w[2:6]])))
t0 = time.process_time()
g = nx.Graph()
g.add_nodes_from(ids)
for shapes in by_layer.values():
    geoms = [s for _, s in shapes]
    tree = STRtree(geoms)
    index = {id(s): i for i, s in enumerate(geoms)}
    for i, (obj, s) in enumerate(shapes):
        for j in tree.query(s):
            j = index[id(j)] if hasattr(j, 'geom_type') else int(j)
            if j > i and s.intersects(geoms[j]):
                g.add_edge(obj, shapes[j][0])
label = {}
for n, comp in enumerate(nx.connected_components(g)):
    for obj in comp:
        label[obj] = n
print('time', time.process_time() - t0)
print(' '.join(str(label[o]) for o in sorted(label)))
)PY";

constexpr int kNbPad = 10;    // 40 mil square
constexpr int kNbVia = 11;    // 30 mil square
constexpr int kNbTrace = 12;  // 10 mil square: grid traces are rectangles
constexpr std::int64_t kNbCell = 100 * kNbMil;  // the grid pitch

// The rule library's services as the program uses them: its layers, its
// united regions and their point queries. Only the editing tools that would
// change the board under the comparison (redundant pads removed, pads made
// vias) do nothing here: the boards have neither.
RuleDb* nb_acquire(AppState*) { return dff_db_acquire(); }
void nb_release(AppState*, RuleDb* db) { dff_db_release(db); }
int nb_redundant(AppState*, const char*) { return 0; }
int nb_to_vias(AppState*, int) { return 0; }
// the boards are made without nets: nothing to dissolve
void nb_explode(AppState* app, NetRec* net, int) { net_remove(app, net_list(app), net, 1); }

const ChkExtractServices kNbServices = {nb_acquire,       nb_release,     dff_layer_convert,     dff_layer_add_drills,
                                        dff_layer_finish, dff_region_table, dff_regions_at,      dff_region_table_free,
                                        nb_redundant,     nb_to_vias,     nb_explode};

void BM_NetExtract(benchmark::State& st)
{
    const int n = int(st.range(0));
    HeadlessView app(64, 1000);
    AppState* s = app.state;
    if (!s) {
        st.SkipWithError("no program state");
        return;
    }
    s->window->dc = nullptr;
    for (LayerRec* l = lyr_first(s->current_list); l; l = lyr_next(l))
        l->type = 5;
    LayerRec* top = lyr_find(s->current_list, 0);
    LayerRec* bottom = lyr_find(s->current_list, 1);
    top->type = 0;
    bottom->type = 3;
    LayerRec* drill = lyr_put_type(lyr_find(s->current_list, 2), 21);
    for (LayerRec* l : {top, bottom, drill})
        l->status = 0;
    dsn_layer_sets(s)->thru_drill = drill;
    apt_table_set_from_params(s->apertures, kNbPad, kAptSquare, 40 * kNbMil, 0, 0.0, nullptr, nullptr);
    apt_table_set_from_params(s->apertures, kNbVia, kAptSquare, 30 * kNbMil, 0, 0.0, nullptr, nullptr);
    apt_table_set_from_params(s->apertures, kNbTrace, kAptSquare, 10 * kNbMil, 0, 0.0, nullptr, nullptr);
    Padstack* stack = pst_new();
    stack->layer_set = -1;
    pst_set_layer_dcode(stack, top, kNbVia);
    pst_set_layer_dcode(stack, bottom, kNbVia);
    NcPath* holes = nc_path_new(s, 2, 1, 0, 0, 0, 0, 0);
    nc_path_append(s, lyr_nc_paths(drill), holes);

    // about 0.7 objects a grid node: nets of every size
    const int side = int(std::sqrt(n * 1.4));
    std::mt19937 rng(8129 + n);
    std::uniform_int_distribution<int> node(0, side - 1), kind(0, 99), len(1, 4), coin(0, 1);
    std::ostringstream shapes;
    std::map<const void*, int> id_of;
    auto rect = [&](int id, int layer, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
        shapes << id << ' ' << layer << ' ' << x0 << ' ' << y0 << ' ' << x1 << ' ' << y1 << '\n';
    };
    auto square = [&](int id, int layer, int x, int y, int mils) {
        const std::int64_t h = std::int64_t(mils) * kNbMil / 2, cx = x * kNbCell, cy = y * kNbCell;
        rect(id, layer, cx - h, cy - h, cx + h, cy + h);
    };
    int objects = 0;
    for (int id = 0; id < n; ++id) {
        const int k = kind(rng), x = node(rng), y = node(rng), layer = coin(rng);
        LayerRec* on = layer ? bottom : top;
        const auto cx = std::int32_t(x * kNbCell), cy = std::int32_t(y * kNbCell);
        if (k < 30) {
            id_of[pad_create(s, dsn_pad_list(s), cx, cy, on, kNbPad, nullptr, 1)] = id;
            square(id, layer, x, y, 40);
        } else if (k < 80) {
            const int l = len(rng);
            const bool across = coin(rng);
            const int from = across ? x : y, to = from + l < side ? from + l : from - l;
            const int x1 = across ? to : x, y1 = across ? y : to;
            DrawAttr attr{on, kNbTrace, 0, -1};
            ListHead* v = vtx_list_new();
            vtx_append(v, cx, cy, 0);
            vtx_append(v, std::int32_t(x1 * kNbCell), std::int32_t(y1 * kNbCell), 0);
            id_of[itm_add_line(s, dsn_item_list(s), v, &attr, nullptr, 1)] = id;
            const std::int64_t h = 5 * kNbMil;
            rect(id, layer, std::min(x, x1) * kNbCell - h, std::min(y, y1) * kNbCell - h,
                 std::max(x, x1) * kNbCell + h, std::max(y, y1) * kNbCell + h);
        } else if (k < 92) {
            id_of[via_create(s, dsn_via_list(s), cx, cy, stack, nullptr)] = id;
            square(id, 0, x, y, 30);
            square(id, 1, x, y, 30);
        } else {
            nc_drill_add_hit(s, holes, cx, cy);
            square(id, 0, x, y, 12);
            square(id, 1, x, y, 12);
            continue;
        }
        ++objects;
    }

    chk_set_extract_services(&kNbServices);
    s->command->macro_running = 1;
    double seconds = 0;
    for (auto _ : st) {
        const std::clock_t t0 = std::clock();
        net_extract(s, 0, 1, 0, 0, 0);
        seconds = nb_seconds(t0);
        st.SetIterationTime(seconds);
    }
    s->command->macro_running = 0;
    chk_set_extract_services(nullptr);

    // the nets as labels per object; objects left without a net alone
    std::vector<long> got(std::size_t(n), -1);
    long nets = 0;
    for (NetRec* net = net_first(s); net; net = net_next(net), ++nets) {
        for (auto* p = static_cast<PadNode*>(net_pads(net)->first); p; p = p->next)
            got[std::size_t(id_of.at(p))] = nets;
        for (auto* i = static_cast<Item*>(net_items(net)->first); i; i = i->next)
            got[std::size_t(id_of.at(i))] = nets;
        for (auto* v = static_cast<Via*>(net_vias(net)->first); v; v = v->next)
            got[std::size_t(id_of.at(v))] = nets;
    }
    st.SetComplexityN(n);
    st.counters["objects"] = objects;
    st.counters["nets"] = double(nets);
    const std::vector<std::string> o = nb_python(app.home, kNbExtractScript, shapes.str());
    // the vias go before their padstack
    net_remove_all(s, net_list(s), 1);
    while (auto* v = static_cast<Via*>(dsn_via_list(s)->first))
        via_delete(s, dsn_via_list(s), v);
    pst_free(stack);
    dsn_layer_sets(s)->thru_drill = nullptr;
    if (o.size() != std::size_t(n) + 2) {
        st.counters["shapely_s"] = -1;
        return;
    }
    // two objects share a net exactly when the oracle puts them in one
    // component (holes only join)
    std::map<long, long> got_to_expected, expected_to_got;
    long lone = 1000000;
    int mismatch = 0;
    for (const auto& [obj, id] : id_of) {
        long g = got[std::size_t(id)];
        if (g < 0)
            g = lone++;
        const long e = std::atol(o[std::size_t(id) + 2].c_str());
        mismatch += got_to_expected.emplace(g, e).first->second != e;
        mismatch += expected_to_got.emplace(e, g).first->second != g;
    }
    const double shapely = std::atof(o[1].c_str());
    st.counters["mismatch"] = mismatch;
    st.counters["shapely_s"] = shapely;
    st.counters["ratio"] = seconds / shapely;
}

// ---- netlist export of the component section -----------------------------------------
// Parts without pins, five to a device name (in mixed case), written as a
// netlist (its component section groups them by device). Figures (release,
// taskset -c 12, median of 5, load 6), before and after the parts of a name
// came from a table of the names instead of a comparison with every later
// part: 5,000 parts 54.5 -> 1.76 ms, 20,000 parts 1,046 -> 15.6 ms.
void BM_NetlistExportComponents(benchmark::State& st)
{
    HeadlessView view(200, 1000 * kNbMil);
    AppState* app = view.state;
    if (!app) {
        st.SkipWithError("the application state could not be made");
        return;
    }
    unsigned seed = 29;
    ListHead* list = dsn_component_list(app);
    for (long i = 0; i < st.range(0); ++i) {
        seed = seed * 1103515245u + 12345u;
        std::string device = "Dev" + std::to_string((seed >> 16) % unsigned(st.range(0) / 5));
        if ((seed >> 8) & 1)
            device[0] = 'd';
        ListHead pins{};
        Component* c = cmp_create(app, list, nullptr, std::int32_t(i), 0, 0.0, 0, &pins, nullptr);
        cmp_set_refdes(c, ("P" + std::to_string(i)).c_str());
        cmp_set_device_name(c, device.c_str());
    }
    const std::string file = view.home + "/parts.net";
    for (auto _ : st) {
        mc_export_nl_setparms(1, 0, 0, 0, "");  // the options go back after each write
        benchmark::DoNotOptimize(mc_export_nl_writout(app, file.c_str()));
    }
    std::ifstream written(file);
    long lines = 0;
    for (std::string line; std::getline(written, line);)
        ++lines;
    st.counters["lines"] = double(lines);
    st.counters["parts"] = double(list ? list->count : 0);
    mc_export_nl_setparms(0, 0, 0, 0, nullptr);
    cmp_list_delete_all(app, list, 1);
}

}  // namespace

BENCHMARK(BM_NetOpens)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

BENCHMARK(BM_NetExtract)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_NetlistExportComponents)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
