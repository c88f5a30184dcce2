// A copper layer of 50,000 objects (30,000 round and square pads, 20,000
// two-segment round-ended traces on 6 x 4 inches) converted into the rule
// database, merged and read back as polygon items (with the time of each
// phase); beside it GEOS (the engine behind shapely's unary_union) and
// python3-shapely itself uniting the same shapes. Each reports the union's
// area in square inches and its outline count. Also a layer added to
// another in the rule database (below).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <cstdint>
#include <vector>

#include <unistd.h>

#include "dff_records.h"
#include "dff_section.h"
#include "sdb_database.h"
#include "sas_polylist.h"
#include "sdb_poly.h"

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "fabrules/fabrules.h"
#include "headless_view.h"
#include "random_board.h"

#include "geos_board.h"

namespace {

constexpr std::int32_t kMgMil = 12700;
constexpr std::int32_t kMgWide = 6000 * kMgMil, kMgHigh = 4000 * kMgMil;
constexpr int kMgPads = 30000, kMgTraces = 20000;
constexpr std::int32_t kMgRound = 40 * kMgMil, kMgSquare = 30 * kMgMil, kMgTrace = 8 * kMgMil;
constexpr double kMgSquareInch = 12700000.0 * 12700000.0;

BenchBoard mg_scene() { return bench_random_board(5151, kMgWide, kMgHigh, kMgPads, kMgTraces, 3, kMgMil); }

struct MgApp : HeadlessView {
    LayerRec* layer = nullptr;

    explicit MgApp(const BenchBoard& scene) : HeadlessView(1000, kMgWide)
    {
        if (!state)
            return;
        layer = show_layer(0);
        if (!layer)
            return;
        const int round = apt_table_set_from_params(state->apertures, 10, kAptRound, kMgRound, kMgRound, 0.0,
                                                    nullptr, nullptr);
        const int square = apt_table_set_from_params(state->apertures, 11, kAptSquare, kMgSquare, kMgSquare, 0.0,
                                                     nullptr, nullptr);
        for (const BenchBoard::Pad& p : scene.pads)
            pad_create(state, dsn_pad_list(state), p.x, p.y, layer, p.marked ? square : round, nullptr, 1);
        const DrawAttr trace{layer, -1, 0x80, kMgTrace};
        for (const auto& t : scene.traces) {
            ListHead* l = vtx_list_new();
            for (const auto& [x, y] : t)
                vtx_append(l, x, y, 0);
            itm_add_line(state, dsn_item_list(state), l, &trace, nullptr, 1);
        }
    }
};

// twice the signed area of a closed vertex list
double mg_area2(ListHead* vertices)
{
    double sum = 0;
    VertexNode* first = vtx_first(vertices);
    for (VertexNode* a = first; a; a = vtx_next(a)) {
        VertexNode* b = vtx_next(a) ? vtx_next(a) : first;
        sum += double(a->x) * b->y - double(b->x) * a->y;
    }
    return sum;
}

void BM_RuleDbConvertMergeReadBack(benchmark::State& st)
{
    MgApp app(mg_scene());
    if (!app.layer) {
        st.SkipWithError("the application state could not be made");
        return;
    }
    double area = 0;
    int outlines = 0;
    // seconds of each phase over all iterations
    double convert_s = 0, merge_s = 0, read_s = 0;
    using Clock = std::chrono::steady_clock;
    const auto since = [](Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); };
    for (auto _ : st) {
        RuleDb* db = dff_db_acquire();
        if (!db) {
            st.SkipWithError("no rule database");
            break;
        }
        Clock::time_point t = Clock::now();
        dff_load_layer(app.state, app.layer, "", 0);
        convert_s += since(t);
        t = Clock::now();
        dff_merge_layer(app.state, app.layer);
        merge_s += since(t);
        t = Clock::now();
        ListHead* items = dff_read_layer(app.state, app.layer, nullptr);
        read_s += since(t);
        dff_db_release(db);
        st.PauseTiming();
        area = 0;
        outlines = 0;
        for (Item* i = items ? itm_first(items) : nullptr; i; i = itm_next(i)) {
            ++outlines;
            area += std::fabs(mg_area2(itm_vertices(i))) / 2;
            for (Item* v = itm_first(itm_poly_voids(i)); v; v = itm_next(v))
                area -= std::fabs(mg_area2(itm_vertices(v))) / 2;
        }
        if (items)
            itm_list_free(items);
        st.ResumeTiming();
    }
    st.counters["sq_in"] = area / kMgSquareInch;
    st.counters["outlines"] = outlines;
    const double n = double(st.iterations());
    st.counters["convert_s"] = convert_s / n;
    st.counters["merge_s"] = merge_s / n;
    st.counters["read_s"] = read_s / n;
}
BENCHMARK(BM_RuleDbConvertMergeReadBack)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef KORVEL_HAVE_GEOS
void BM_GeosUnaryUnionSameShapes(benchmark::State& st)
{
    const BenchBoard scene = mg_scene();
    GEOSContextHandle_t h = GEOS_init_r();
    double area = 0;
    int outlines = 0;
    for (auto _ : st) {
        std::vector<GEOSGeometry*> shapes = bench_geos_shapes(h, scene, kMgRound, kMgSquare, kMgTrace);
        GEOSGeometry* all =
            GEOSGeom_createCollection_r(h, GEOS_GEOMETRYCOLLECTION, shapes.data(), unsigned(shapes.size()));
        GEOSGeometry* u = GEOSUnaryUnion_r(h, all);
        GEOSArea_r(h, u, &area);
        outlines = GEOSGetNumGeometries_r(h, u);
        GEOSGeom_destroy_r(h, u);
        GEOSGeom_destroy_r(h, all);
    }
    GEOS_finish_r(h);
    st.counters["sq_in"] = area / kMgSquareInch;
    st.counters["outlines"] = outlines;
}
BENCHMARK(BM_GeosUnaryUnionSameShapes)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

// The same shapes through python3-shapely: the script builds them from a
// file of the scene and times the shapes' creation and unary_union alone
// (start-up and reading excluded).
const char* const kMgShapely = R"PY(
import sys, time
from shapely.geometry import LineString, Point, box
from shapely.ops import unary_union
rnd, sq, tr = (float(v) for v in sys.argv[2:5])
lines = open(sys.argv[1]).read().split('\n')
t = time.process_time()
shapes = []
for line in lines:
    w = line.split()
    if not w:
        continue
    v = [float(s) for s in w[1:]]
    if w[0] == 'R':
        shapes.append(Point(v[0], v[1]).buffer(rnd / 2, resolution=8))
    elif w[0] == 'S':
        shapes.append(box(v[0] - sq / 2, v[1] - sq / 2, v[0] + sq / 2, v[1] + sq / 2))
    else:
        shapes.append(LineString(list(zip(v[0::2], v[1::2]))).buffer(tr / 2, resolution=8))
u = unary_union(shapes)
took = time.process_time() - t
parts = len(u.geoms) if hasattr(u, 'geoms') else 1
print(took, u.area, parts)
)PY";

void BM_ShapelyUnaryUnionSameShapes(benchmark::State& st)
{
    const BenchBoard scene = mg_scene();
    char dir[] = "/tmp/korvel-mgbench-XXXXXX";
    if (!mkdtemp(dir)) {
        st.SkipWithError("no temporary folder");
        return;
    }
    const std::string shapes = std::string(dir) + "/shapes.txt", script = std::string(dir) + "/union.py";
    {
        std::ofstream out(shapes);
        for (const BenchBoard::Pad& p : scene.pads)
            out << (p.marked ? "S " : "R ") << p.x << ' ' << p.y << '\n';
        for (const auto& t : scene.traces) {
            out << 'T';
            for (const auto& [x, y] : t)
                out << ' ' << x << ' ' << y;
            out << '\n';
        }
        std::ofstream(script) << kMgShapely;
    }
    const char* python = std::getenv("KORVEL_PYTHON");
    const std::string cmd = std::string(python && *python ? python : "python3") + " '" + script + "' '" + shapes + "' " + std::to_string(kMgRound) + ' ' +
                            std::to_string(kMgSquare) + ' ' + std::to_string(kMgTrace);
    double area = 0, parts = 0;
    for (auto _ : st) {
        FILE* p = popen(cmd.c_str(), "r");
        double took = -1;
        if (!p || std::fscanf(p, "%lf %lf %lf", &took, &area, &parts) != 3 || took < 0) {
            if (p)
                pclose(p);
            st.SkipWithError("python3-shapely did not answer");
            break;
        }
        pclose(p);
        st.SetIterationTime(took);
    }
    std::remove(shapes.c_str());
    std::remove(script.c_str());
    rmdir(dir);
    st.counters["sq_in"] = area / kMgSquareInch;
    st.counters["outlines"] = parts;
}
BENCHMARK(BM_ShapelyUnaryUnionSameShapes)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// A rule database of its own: a layer of outlines, half with a void, whose
// voids lie in records of an outline that does not hold them (as a merge
// may leave them), added to another layer. Every void then looks for the
// innermost outline holding it among all of the layer's outlines.
// Figures (release, taskset -c 12, median of 5, load 5-7), before and
// after the outlines' boxes went into a grid (SAS_BoxGrid):
//   2,500 cells 13.4 -> 5.41 ms, 10,000 cells 92.7 -> 20.9 ms
struct MgSectionDbBase : DBS_Database {
    MgSectionDbBase() : DBS_Database(20, 4, 1) { SDB::SetDefaultDB(this); }
};
struct MgSectionDb final : MgSectionDbBase, DFF_Section {
    DBS_Database* GetDB() override { return this; }
};

DBD_GeomHdr* mg_square(long x0, long y0, long x1, long y1, int cw)
{
    SYS_Box b(x0, y0, x1, y1);
    DBD_GeomHdr* p = BoxToPoly(b);
    if (cw) {
        static_cast<DB_Poly*>(p)->InvertCW();
        p->SetClockwiseFlag(1);
    }
    return p;
}

void BM_RuleDbAddLayerVoidsApart(benchmark::State& st)
{
    DBS_Database* before = SDB::GetDefaultDB();
    MgSectionDb* db = new MgSectionDb;
    db->ConstructControllers();
    const long cells = st.range(0), side = static_cast<long>(std::sqrt(double(cells)));
    DBD_GeomHdr* carrier = nullptr;
    DBD_GeomHdr* tail = nullptr;
    for (long i = 0; i < cells; ++i) {
        const long x = (i % side) * 10000, y = (i / side) * 10000;
        db->WriteObjects(1, 1, mg_square(x, y, x + 8000, y + 8000, 0), 0);
        if (i % 2)
            continue;
        // the voids follow one small outline right of the grid
        if (!carrier)
            carrier = tail = mg_square(side * 10000 + 1000, 0, side * 10000 + 1500, 500, 0);
        DBD_GeomHdr* v = mg_square(x + 2000, y + 2000, x + 6000, y + 6000, 1);
        SAS_SetListNext(tail, v);
        tail = v;
    }
    db->WriteObjects(1, 1, carrier, 0);
    for (auto _ : st) {
        db->AddLayer(3, 1, 1);
        st.PauseTiming();
        db->DeleteAll(3);
        st.ResumeTiming();
    }
    st.counters["objects"] = double(db->GetCtl(1)->GetObjectCount());
    db->OnBeforeDeleteDB();
    db->DestructControllers();
    delete db;
    SDB::SetDefaultDB(before);
}
BENCHMARK(BM_RuleDbAddLayerVoidsApart)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
