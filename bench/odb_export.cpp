// Exporting a design as an ODB++ job packed into a .tgz
// ("export_odb_initinfo@"), on boards of the clearance benchmark's scene (two
// 20-mil round pads to one 8-mil trace, 45 mil pitch per square root of the
// count, no nets, on Top: every object goes into the net "$NONE$") of
// 25,000, 100,000 and 400,000 objects; beside it, loading the same board from
// its design file. Each timed in processor time, the export's with that of
// the tar and gzip it runs (the user waits for them too): "write_ms" is the
// export's own part (the job's files written), "wall_ms" the export's wall
// time, "load_ms" the load, "ratio" the export over the load, "over_write"
// the export over its own writing; the fitted complexity of the export is
// printed at the end.
//
// Measured (release, taskset -c 14, three runs, the build before run once
// between them, median, load average 15 to 21), export / load in ms:
//   objects   before           after
//   25,000    837 / 18.2       46.3 / 20.5
//   100,000   41,235 / 74.1    189 / 79.9
//   400,000   (not run)        687 / 265  (2.6 times the load)
// Before, every object without a net went into "$NONE$" after a search of
// all of that net's subnets, and each pin's toeprint, net, package and
// component number was found by a walk (n^2.8 from 25,000 to 100,000);
// now by indexes: n^0.97 from 25,000 to 400,000.
//
// With the archivers counted (release, taskset -c 13, load average 28),
// 400,000 objects: write 497 ms, export with tar and gzip 1,385 ms
// (over_write 2.78), wall 2,106 ms. Of the children's 888 ms nearly all is
// "gzip -c" of the 21.7 MB tar (1.08 s user alone on this machine; tar
// 0.04 s): the archivers' fixed command lines leave the compression level
// and the order of the two runs as they are, so the export stays above
// twice its own writing for as long as gzip takes longer than the writing.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <utility>

#include "bench_app_state.h"
#include "aperture/aperture.h"
#include "bench_temp_dir.h"
#include "design/design.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "odb/odb.h"
#include "plat/plat.h"
#include "plat/testdriver.h"

namespace {

constexpr std::int32_t kOeMil = 12700;

std::string oe_read(const std::string& path)
{
    std::string out;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[65536];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

void oe_write(const std::string& path, const std::string& text)
{
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

// The program's state with its window and design; the program folder (with
// the system attributes and the standard font) is the benchmark's folder.
AppState* oe_state()
{
    static AppState* made = bench_app_state(
        bench_temp_dir(),
        [](const std::string& root) {
            for (const char* name : {"SysAttr.att", "standard.odb"})
                oe_write(root + "/" + name, oe_read(std::string(KORVEL_SOURCE_DIR) + "boardshop/res/" + name));
        },
        1);
    return made;
}

// The scene on Top of a fresh design, saved as a design file; its path.
std::string oe_make_board(AppState* app, int n)
{
    app_job_reset(app);
    LayerRec* top = lyr_find(app->current_list, 0);
    top->type = 0;
    const int round = apt_table_find_or_add_shape(app->apertures, 1, 20 * kOeMil, 20 * kOeMil, 0, nullptr, nullptr);
    std::uint32_t seed = 2024;
    auto rnd = [&seed](std::uint32_t m) {
        seed = seed * 1664525u + 1013904223u;
        return std::int32_t((seed >> 4) % m);
    };
    const auto side = std::uint32_t(std::sqrt(double(n)) * 45 * kOeMil);
    std::set<std::pair<std::int32_t, std::int32_t>> used;
    for (int made = 0; made < n;) {
        const std::int32_t x = rnd(side), y = rnd(side);
        if (!used.insert({x, y}).second)
            continue;
        if (made % 3 != 2) {
            pad_create(app, dsn_pad_list(app), x, y, top, round, nullptr, 1);
        } else {
            const std::int32_t x2 = x + rnd(60 * kOeMil) - 30 * kOeMil, y2 = y + rnd(60 * kOeMil) - 30 * kOeMil;
            if (x2 == x && y2 == y)
                continue;
            DrawAttr attr{top, -1, 0x80, 8 * kOeMil};
            ListHead* v = vtx_list_new();
            vtx_append(v, x, y, 0);
            vtx_append(v, x2, y2, 0);
            itm_add_line(app, dsn_item_list(app), v, &attr, nullptr, 1);
        }
        ++made;
    }
    const std::string path = bench_temp_file(("board" + std::to_string(n) + ".pcb").c_str());
    file_save_as_path(app, path.c_str());
    return path;
}

double oe_seconds(std::clock_t since)
{
    return double(std::clock() - since) / CLOCKS_PER_SEC;
}

// Processor seconds of the finished children (the export's tar and gzip).
double oe_children_seconds()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

double oe_wall_seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_OdbExportBoard(benchmark::State& state)
{
    const int n = int(state.range(0));
    AppState* app = oe_state();
    const std::string board = oe_make_board(app, n);
    const std::string job = bench_temp_file("big.tgz");
    double load_s = 0, export_s = 0, write_s = 0, wall_s = 0;
    for (auto _ : state) {
        app_job_reset(app);
        const std::clock_t t0 = std::clock();
        const int loaded = file_open_design(app, board.c_str());
        const double load = oe_seconds(t0);
        const double c1 = oe_children_seconds(), w1 = oe_wall_seconds();
        const std::clock_t t1 = std::clock();
        const int exported = mc_export_odb_initinfo(app, job.c_str());
        const double own = oe_seconds(t1);
        const double wall = oe_wall_seconds() - w1, children = oe_children_seconds() - c1;
        if (loaded != 1 || exported != 1) {
            state.SkipWithError("the load or the export failed");
            break;
        }
        // what the user waits for: the export's own work and its archivers'
        state.SetIterationTime(own + children);
        load_s += load;
        export_s += own + children;
        write_s += own;
        wall_s += wall;
        std::remove(job.c_str());
    }
    const double iters = double(state.iterations());
    state.SetComplexityN(n);
    state.counters["objects"] = n;
    state.counters["load_ms"] = 1000 * load_s / iters;
    state.counters["write_ms"] = 1000 * write_s / iters;
    state.counters["wall_ms"] = 1000 * wall_s / iters;
    state.counters["ratio"] = load_s > 0 ? export_s / load_s : 0;
    state.counters["over_write"] = write_s > 0 ? export_s / write_s : 0;
    app_job_reset(app);
    std::remove(board.c_str());
}
BENCHMARK(BM_OdbExportBoard)
    ->Arg(25000)
    ->Arg(100000)
    ->Arg(400000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
