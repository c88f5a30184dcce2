// Writing an RS-274-X layer of 200,000 flashes and 20,000 filled outlines
// through the Gerber block writers, beside gerbv reading the written file
// and writing it again as RS-274-X (gerbv -x rs274x).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_temp_dir.h"
#include "bench_command.h"
#include "frame/frame.h"
#include "model/model.h"
#include "photoplot/photoplot.h"

namespace {

constexpr int kGwFlashes = 200000;
constexpr int kGwOutlines = 20000;
// 12,700 units make a mil, so 8,000 mils are 101,600,000 units, which still fits a 32-bit int.
constexpr std::int32_t kGwMil = 12700;

struct GwScene {
    std::vector<DbPoint> flashes;
    std::vector<std::vector<DbPoint>> outlines;
};

GwScene gw_scene()
{
    GwScene s;
    // The fixed seed gives both benchmarks the same scene, as long as the order of the draws below
    // stays the same.
    std::uint32_t seed = 4711;
    auto rnd = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % std::uint32_t(n));
    };
    const int side = 8000 * kGwMil;  // an 8-inch board
    // Braced initialisers are evaluated left to right, so x is drawn before y; plain function
    // arguments would leave that order open.
    for (int i = 0; i < kGwFlashes; ++i)
        s.flashes.push_back({rnd(side), rnd(side)});
    for (int i = 0; i < kGwOutlines; ++i) {
        const int x = rnd(side), y = rnd(side), w = (20 + rnd(200)) * kGwMil;
        // A square with its upper right corner cut off; the first point is repeated to close the
        // outline, so six points describe five corners.
        s.outlines.push_back({{x, y}, {x + w, y}, {x + w, y + w / 2}, {x + w / 2, y + w}, {x, y + w}, {x, y}});
    }
    return s;
}

// app points at the settings and command beside it in the same object, so a copied GwApp would
// still point into the one it was copied from.
struct GwApp {
    Settings settings{};
    CommandState command{};
    AppState app{};
    GwApp()
    {
        app.settings = &settings;
        app.command = &command;
        OutputFormats& f = settings.formats;
        f.type[0] = 1;
        f.unit[0] = 0;
        f.zero[0] = 0;
        f.integer_digits[0] = 2;
        f.decimal_digits[0] = 4;
        settings.export_eob[0] = '*';
        settings.export_cr = 1;
        settings.export_modal[0] = 1;
    }
};

const std::string& gw_path()
{
    static const std::string path = bench_temp_file("gerber-write.gbr");
    return path;
}

// Returns 0 on success. The first error turns the remaining writes into no-ops, but control still
// reaches the close at the end.
int gw_write(GwApp& a, const GwScene& scene)
{
    std::FILE* f = gw_path().empty() ? nullptr : std::fopen(gw_path().c_str(), "wb");
    if (!f)
        return 1;
    gbr_writer_export_reset();
    int error = rs274x_write_params(&a.app, f, 0, nullptr, 0, 1.0, 1.0);
    // Defines D10 as a circle 0.01 across in the file's unit; a Gerber aperture has to be defined
    // before a flash can use it.
    std::fputs("%ADD10C,0.01000*%\r\n", f);
    for (const DbPoint& p : scene.flashes)
        if (!error)
            error = gbr_write_flash(&a.app, p.x, p.y, 0, f);
    for (const auto& o : scene.outlines)
        if (!error)
            error = gbr_write_polygon_points(&a.app, f, o.data(), int(o.size()), 0, 1);
    if (!error)
        error = gbr_write_m02(&a.app, f);
    // fclose stands first so that it runs even after an error; it is also where a failed flush of
    // buffered data shows up.
    return std::fclose(f) != 0 || error;
}

void BM_GerberWriteLayer(benchmark::State& state)
{
    const GwScene scene = gw_scene();
    GwApp a;
    for (auto _ : state)
        if (gw_write(a, scene))
            state.SkipWithError("write failed");
}
BENCHMARK(BM_GerberWriteLayer)->Unit(benchmark::kMillisecond);

void BM_GerbvReexportsTheLayer(benchmark::State& state)
{
    const GwScene scene = gw_scene();
    GwApp a;
    // The file is written here too, so this benchmark doesn't depend on the other having run.
    if (gw_write(a, scene)) {
        state.SkipWithError("write failed");
        return;
    }
    std::string cmd = "gerbv -x rs274x -o '" + bench_temp_file("gerbv-out.gbr") + "' '" + gw_path() + "' > /dev/null 2>&1";
    bench_time_command(state, cmd);
}
// Manual time, because the work happens in another process, whose processor time isn't counted in
// this one's.
BENCHMARK(BM_GerbvReexportsTheLayer)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
