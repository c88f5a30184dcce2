// Shortened names of the CAD readers and writers (cad_short_name, one call
// per name read):
// - a generated PADS file of 20,000 signals, the first 1,000 joining two of
//   its 2,000 two-pin parts each; half the signals have short names, the
//   other half the long names of 800 buses of 25 lines ("BUS017_DATA_LINE08"),
//   which all cut to 15 characters shared by the lines of a bus, so that
//   each bus but its first line takes numbered names;
// - the sample board written by the CAD writers (PADS, CADIF, Tango PRO,
//   ACCEL, GenCAD) and the PADS file read back.
// - the generated board read as above, with one part of 1,024 pins joined
//   to 1,024 signals, then written as CADIF (timed: the export).
// Each reports a checksum of every file written (the label, FNV-1a of the
// files' bytes in a fixed order, the temporary folder's name and the
// writers' dates masked; the design saved after an import is one of them),
// which a change must keep.
//
// Measured (release, taskset -c 12, processor time, median of 5, the build
// before and this one run one after the other), before -> after finding
// shortened names through a hash of the table's short and foreign names
// (and, per cut name, the first number that may be free), the PADS reader's
// thermal sites through cells by place, a CADIF pin's position through a
// map per part and a part's export record through a map filled as the
// records are made (each a walk before), with the same checksums:
//   PADS import, long names   4,702 ms -> 402 ms   (d25e1f422fe26666)
//   CADIF export                 75 ms -> 54.5 ms  (3fb737870017bc16)
//   sample board round trip      39 ms -> 37 ms    (e523304eeefa575f)
// and the PADS import of bench/design_net_lookup.cpp 3,874 ms -> 273 ms.
// Of the import what is left is mostly the parts found by designator for
// each connection (cad_component_by_refdes, a walk of the parts) and the
// geometry database's set-up.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "bench_app_state.h"
#include "bench_checksum.h"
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

constexpr int kCnSignals = 20000;
constexpr int kCnParts = 2000;  // two pins each
constexpr int kCnBusLines = 25;
constexpr int kCnBigPins = 1024;  // the one large part, 32 by 32 pins 50 mil apart

// Signal n: even ones short, odd ones a line of a bus.
std::string cn_signal_name(int n)
{
    char name[40];
    if (n % 2 == 0)
        std::snprintf(name, sizeof name, "N%d", n);
    else
        std::snprintf(name, sizeof name, "BUS%03d_DATA_LINE%02d", n / 2 / kCnBusLines, n / 2 % kCnBusLines);
    return name;
}

// An application state with its window and design, as the program makes it.
AppState* cn_state()
{
    static AppState* made = bench_app_state(bench_temp_dir());
    return made;
}

// The file's bytes, the temporary folder's name (which some headers quote)
// replaced by "TMP", the CADIF times by "(TIME)" and the writers' dates
// (to the line's end or closing quote) by "Date:".
std::string cn_file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string& dir = bench_temp_dir();
    for (std::size_t at = text.find(dir); !dir.empty() && at != std::string::npos; at = text.find(dir, at + 3))
        text.replace(at, dir.size(), "TMP");
    for (const char* key : {"(TIMESTAMP ", "(CREATETIME ", "(LASTEDITTIME ", "(CADIFTIME "})
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1))
            text.replace(at, text.find(')', at) - at + 1, "(TIME)");
    for (std::size_t at = text.find("Date:"); at != std::string::npos; at = text.find("Date:", at + 1))
        text.erase(at + 5, text.find_first_of("\"\n", at) - at - 5);
    return text;
}

// The checksum h continued over the file's name and bytes (an absent file
// counts as empty).
std::uint64_t cn_mix_file(std::uint64_t h, const char* name)
{
    return bench_checksum(bench_checksum(h, name), cn_file_text(bench_temp_file(name)));
}

// The design saved into the temporary folder under that name.
bool cn_save_design(AppState* app, const char* name)
{
    const std::string path = bench_temp_file(name);
    std::FILE* f = std::fopen(path.c_str(), "w");
    const int failed = f ? dsn_write(app, f, "board.pcb") : 1;  // a fixed name: the folder changes
    if (f)
        std::fclose(f);
    return failed == 0;
}

void cn_label(benchmark::State& state, std::uint64_t h)
{
    char sum[24];
    std::snprintf(sum, sizeof sum, "files %016llx", static_cast<unsigned long long>(h));
    state.SetLabel(sum);
}

void BM_PadsImportLongNames(benchmark::State& state)
{
    const std::string path = bench_temp_file("names.asc");
    AppState* app = cn_state();
    std::ofstream(path) << bench_pads_file({kCnParts, kCnSignals, kCnBigPins, cn_signal_name});
    for (auto _ : state) {
        app_job_reset(app);
        if (!pads_import(app, 1, 2, path.c_str())) {
            std::fprintf(stderr, "%s\n", plat::ui_log_text().c_str());
            state.SkipWithError("the PADS file was not imported");
            return;
        }
    }
    int nets = 0;
    for (NetRec* net = net_first(app); net; net = net_next(net))
        ++nets;
    state.counters["nets"] = nets;
    if (!cn_save_design(app, "names.pcb")) {
        state.SkipWithError("the design was not saved");
        return;
    }
    cn_label(state, cn_mix_file(kBenchChecksumStart, "names.pcb"));
    app_job_reset(app);
}
BENCHMARK(BM_PadsImportLongNames)->Unit(benchmark::kMillisecond)->Iterations(1);

// The generated board read as above, then written as CADIF (each pin
// written as its position among its part's pins).
void BM_CadifExport(benchmark::State& state)
{
    const std::string path = bench_temp_file("cadif.asc");
    AppState* app = cn_state();
    std::ofstream(path) << bench_pads_file({kCnParts, kCnSignals, kCnBigPins, cn_signal_name});
    app_job_reset(app);
    if (!pads_import(app, 1, 2, path.c_str())) {
        state.SkipWithError("the PADS file was not imported");
        return;
    }
    for (auto _ : state)
        cad_export_dispatch(app, 5, bench_temp_file("board.cif").c_str());
    const std::string text = cn_file_text(bench_temp_file("board.cif"));
    state.counters["bytes"] = double(text.size());
    cn_label(state, bench_checksum(kBenchChecksumStart, text));
    app_job_reset(app);
}
BENCHMARK(BM_CadifExport)->Unit(benchmark::kMillisecond)->Iterations(1);

// The sample board through the CAD writers, and the PADS file read back.
void BM_DemoCadRoundTrip(benchmark::State& state)
{
    AppState* app = cn_state();
    struct Writer {
        int format;
        const char* name;
    } const writers[] = {{1, "demo.asc"}, {5, "demo.cif"}, {9, "demo.pcb.tango"}, {10, "demo.accel"}, {11, "demo.cad"}};
    for (auto _ : state) {
        app_job_reset(app);
        std::FILE* f = std::fopen(KORVEL_SOURCE_DIR "examples/demo.pcb", "r");
        const int read = f ? dsn_read(app, 0, f) : 0;
        if (f)
            std::fclose(f);
        if (!read) {
            state.SkipWithError("the sample board was not read");
            return;
        }
        for (const Writer& w : writers)
            cad_export_dispatch(app, w.format, bench_temp_file(w.name).c_str());
        app_job_reset(app);
        if (!pads_import(app, 1, 2, bench_temp_file("demo.asc").c_str()) || !cn_save_design(app, "demo-pads.pcb")) {
            std::fprintf(stderr, "%s\n", plat::ui_log_text().c_str());
            state.SkipWithError("the PADS file was not read back");
            return;
        }
    }
    std::uint64_t h = kBenchChecksumStart;
    std::size_t bytes = 0;
    int files = 0;
    for (const Writer& w : writers) {
        h = cn_mix_file(h, w.name);
        const std::size_t size = cn_file_text(bench_temp_file(w.name)).size();
        bytes += size;
        files += size > 0 ? 1 : 0;
    }
    state.counters["files"] = files;
    h = cn_mix_file(h, "demo-pads.pcb");
    state.counters["bytes"] = double(bytes);
    cn_label(state, h);
    app_job_reset(app);
}
BENCHMARK(BM_DemoCadRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
