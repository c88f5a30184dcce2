// Importing an ODB++ job tree whose one layer holds 500,000 generated
// features (lines, pads of round and rectangular symbols, arcs) into a new
// design: the whole load (matrix, attributes, font, step, features file) and
// conversion; beside gerbv reading the same layer written as RS-274-X and
// writing it again (gerbv -x rs274x).
//
// Measured (release, taskset -c 14, five runs alternating with the build
// before, median of the processor times, load average 15 to 21): 1,403 ms
// before, 784 ms after. Most of the difference: a number field was copied
// with snprintf and converted with sscanf (the formatted-input set-up for
// each of the 2.5 million numbers), and each character of a field was
// tested against the separators with a call of strchr; now strtod and
// strtol on the bounded copy, which give the same values, and a walk of the
// few separator characters.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_app_state.h"
#include "bench_command.h"
#include "design/design.h"
#include "frame/frame.h"
#include "model/model.h"
#include "odb/odb.h"
#include "odb/odb_job.h"
#include "plat/plat.h"
#include "plat/testdriver.h"

namespace {

constexpr int kOiFeatures = 500000;
constexpr double kOiSide = 10.0;  // inches: a 10-inch board

const char kOiSysAttr[] = "OPTION {\n NAME=.drill\n ENTITY=FEATURE\n OPTIONS=plated;non_plated;via\n DEF=plated\n}\n";

std::string oi_root()
{
    // never freed, so that the removal at exit can still read it
    static const std::string* dir = [] {
        char tmpl[] = "/tmp/korvel-bench-odb-XXXXXX";
        const char* made = mkdtemp(tmpl);
        if (!made)
            std::abort();
        auto* path = new std::string(made);
        // the files are large: they go when the program ends
        std::atexit([] { std::filesystem::remove_all(oi_root()); });
        return path;
    }();
    return *dir;
}

void oi_write(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// The job tree and the RS-274-X file of the same features, made once.
void oi_make_files()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    const std::string job = oi_root() + "/job";
    for (const char* d : {"", "/matrix", "/fonts", "/misc", "/steps", "/steps/pcb", "/steps/pcb/layers",
                          "/steps/pcb/layers/top"})
        ::mkdir((job + d).c_str(), 0700);
    oi_write(job + "/matrix/matrix", "STEP {\n COL=1\n NAME=pcb\n}\nLAYER {\n ROW=1\n CONTEXT=BOARD\n TYPE=SIGNAL\n"
                                     " NAME=top\n POLARITY=POSITIVE\n}\n");
    oi_write(job + "/fonts/standard", "XSIZE 0.3\nYSIZE 0.3\nOFFSET 0\n");
    oi_write(job + "/steps/pcb/stephdr", "UNITS=INCH\nX_DATUM=0\nY_DATUM=0\n");
    std::string odb = "$0 r10\n$1 r20\n$2 rect30x40\n";
    std::string gbr = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\n%ADD11C,0.0200*%\n%ADD12R,0.0300X0.0400*%\n";
    odb.reserve(std::size_t(kOiFeatures) * 40);
    gbr.reserve(std::size_t(kOiFeatures) * 40);
    std::uint32_t seed = 4711;
    auto rnd = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return double((seed >> 8) % 100000u) / 100000.0 * kOiSide;
    };
    char line[200];
    int aperture = -1;
    auto select = [&](int d) {
        if (d != aperture) {
            std::snprintf(line, sizeof line, "G54D%d*\n", d);
            gbr += line;
            aperture = d;
        }
    };
    for (int i = 0; i < kOiFeatures; ++i) {
        const double x = rnd(), y = rnd();
        switch (i % 4) {
        case 0:
        case 1: {  // a line
            const double xe = x + 0.05, ye = y + 0.02;
            std::snprintf(line, sizeof line, "L %.4f %.4f %.4f %.4f 0 P 0\n", x, y, xe, ye);
            odb += line;
            select(10);
            std::snprintf(line, sizeof line, "X%ldY%ldD02*\nX%ldY%ldD01*\n", std::lround(x * 1e4),
                          std::lround(y * 1e4), std::lround(xe * 1e4), std::lround(ye * 1e4));
            gbr += line;
            break;
        }
        case 2: {  // a pad, round or rectangular
            const int symbol = 1 + (i / 4) % 2;
            std::snprintf(line, sizeof line, "P %.4f %.4f %d P 0 0\n", x, y, symbol);
            odb += line;
            select(10 + symbol);
            std::snprintf(line, sizeof line, "X%ldY%ldD03*\n", std::lround(x * 1e4), std::lround(y * 1e4));
            gbr += line;
            break;
        }
        default: {  // a half circle, counter-clockwise about (x + 0.03, y)
            std::snprintf(line, sizeof line, "A %.4f %.4f %.4f %.4f %.4f %.4f 0 P 0 N\n", x, y, x + 0.06, y, x + 0.03,
                          y);
            odb += line;
            select(10);
            std::snprintf(line, sizeof line, "G75*\nX%ldY%ldD02*\nG03X%ldY%ldI300J0D01*\nG01*\n",
                          std::lround(x * 1e4), std::lround(y * 1e4), std::lround((x + 0.06) * 1e4),
                          std::lround(y * 1e4));
            gbr += line;
            break;
        }
        }
    }
    gbr += "M02*\n";
    oi_write(job + "/steps/pcb/layers/top/features", odb);
    oi_write(oi_root() + "/top.gbr", gbr);
}

// An application state with its window and design, as the program makes
// it; the program folder (with the system attributes) is the bench folder.
AppState* oi_state()
{
    static AppState* made =
        bench_app_state(oi_root(), [](const std::string& root) { oi_write(root + "/SysAttr.att", kOiSysAttr); }, 1);
    return made;
}

void BM_OdbImportLayer(benchmark::State& state)
{
    oi_make_files();
    AppState* app = oi_state();
    const std::string job_path = oi_root() + "/job";
    for (auto _ : state) {
        app_job_reset(app);
        OdbJob job;
        if (!job.open(app, job_path.c_str(), 0, 0) || !job.Read() || !job.place_step("", 0) || !job.convert()) {
            state.SkipWithError("the import failed");
            break;
        }
    }
    // every fourth feature is a pad
    long pads = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        for (PadNode* p = pad_first_on_layer(dsn_pad_list(app), l); p; p = pad_next_on_layer(p, l))
            ++pads;
    state.counters["pads"] = double(pads);
    app_job_reset(app);
}
BENCHMARK(BM_OdbImportLayer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GerbvReexportsTheLayer(benchmark::State& state)
{
    oi_make_files();
    const std::string cmd = "gerbv -x rs274x -o " + oi_root() + "/gerbv-out.gbr " + oi_root() + "/top.gbr > /dev/null 2>&1";
    bench_time_command(state, cmd);
}
BENCHMARK(BM_GerbvReexportsTheLayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
