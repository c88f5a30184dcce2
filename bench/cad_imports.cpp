// The CAD importers on boards of a real board's size: generated inputs of n
// two-pin parts (n = 2,000, 8,000 and 32,000) on a grid, and n nets, net k
// joining pin 2 of part k to pin 1 of part k + 1 (the last to part 1), each
// with one routed line, in each format a reader of the program accepts:
// - GenCAD: pads, a padstack, one shape, the components with their device,
//   the signals with their nodes, one track width and a route per signal;
// - ACCEL ASCII: a library of one pad style, pattern and component, the
//   netlist's instances and nets, a placed pattern per part and a line per
//   net on the top layer;
// - Board Station: a design directory (layers, technology, geometries,
//   components, nets and traces files), a two-segment trace per net;
// - DXF (R12): a block of one circle inserted once per part and a line per
//   net, converted with the reader's default options.
// CADIF import has no reader of its own: an outside converter writes a
// design file, which the program opens as bench/design_net_lookup.cpp
// measures.
// Each reports the parts and nets made and is labelled with a checksum of
// the design saved after the import (FNV-1a of its bytes, the temporary
// folder's name masked), which a change must keep.
//
// Measured (release, taskset -c 10, processor time, median of 5, the whole
// program run in its order, the build before and this one one after the
// other; the machine was shared, the runs before varied by up to a third),
// n = 2,000 / 8,000 / 32,000, with the same checksums before and after:
//                  before                       after
//   GenCAD         84 / 1,438 / 40,143 ms      47 / 201 / 931 ms
//   ACCEL          85 / 2,233 / 56,321 ms      33 / 136 / 692 ms
//   Board Station  71 / 1,846 / 29,615 ms      21 /  86 / 536 ms
//   DXF            49 /   192 /    665 ms     7.8 /  31 / 139 ms
// Before, the first three grew as n squared (x17 to x28 for each fourfold
// n): each node of a net and each placed pattern walked the parts for its
// designator (cad_component_by_refdes), and in Board Station each drill hit
// of a pin walked its drill path's hits to check that the last one is in
// the list (15 s at 32,000 with the designators found through the hash,
// one run). Now they grow as n (x4 to x5; Board Station's 32,000 varies
// from 410 to 540 ms). DXF grew as n before and after; it was slower by a
// constant: the design reset on the way set undo recording on again, so
// every converted item was journalled, and each journalled item cleared
// the other editors' journals and greyed their Undo and Redo items.
#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "bench_app_state.h"
#include "bench_checksum.h"
#include "bench_temp_dir.h"
#include "cadx/cadx.h"
#include "checks/checks.h"
#include "design/design.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"
#include "plat/testdriver.h"

namespace {

// Part c (from 0) on a grid of 160 to a row, 150 mil apart in x and 100 in
// y, within a board of 25,000 by 21,000 mil.
int ci_x(int c) { return (c % 160) * 150 + 200; }
int ci_y(int c) { return (c / 160) * 100 + 200; }
// The part whose pin 1 net k reaches.
int ci_next(int k, int n) { return (k + 1) % n; }

std::string ci_format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string ci_format(const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
}

std::string ci_gencad_file(int n)
{
    std::string out =
        "$HEADER\nGENCAD 1.4\nUSER \"generated\"\nDRAWING big\nREVISION A\nUNITS USER 1000\nORIGIN 0 0\n"
        "$ENDHEADER\n$BOARD\nLINE 0 0 25000 0\nLINE 25000 0 25000 21000\nLINE 25000 21000 0 21000\n"
        "LINE 0 21000 0 0\n$ENDBOARD\n$PADS\nPAD p_rect RECTANGULAR -1\nRECTANGLE -20 -40 40 80\n$ENDPADS\n"
        "$PADSTACKS\nPADSTACK ps_smd 0\nPAD p_rect TOP 0 0\n$ENDPADSTACKS\n$SHAPES\nSHAPE RES0805\nINSERT smd\n"
        "LINE -60 -30 60 -30\nLINE 60 -30 60 30\nLINE 60 30 -60 30\nLINE -60 30 -60 -30\n"
        "PIN 1 ps_smd -40 0 TOP 0 0\nPIN 2 ps_smd 40 0 TOP 0 0\n$ENDSHAPES\n$COMPONENTS\n";
    for (int c = 0; c < n; ++c)
        out += ci_format("COMPONENT R%d\nPLACE %d %d\nLAYER TOP\nROTATION 0\nSHAPE RES0805 0 0\nDEVICE RES_10K\n", c + 1,
                         ci_x(c), ci_y(c));
    out += "$ENDCOMPONENTS\n$DEVICES\nDEVICE RES_10K\nPART RC0805-10K\nTYPE RES\nVALUE 10K\n$ENDDEVICES\n$SIGNALS\n";
    for (int k = 0; k < n; ++k)
        out += ci_format("SIGNAL N%d\nNODE R%d 2\nNODE R%d 1\n", k + 1, k + 1, ci_next(k, n) + 1);
    out += "$ENDSIGNALS\n$TRACKS\nTRACK t10 10\n$ENDTRACKS\n$LAYERS\nLAYER TOP\nLAYER BOTTOM\n$ENDLAYERS\n$ROUTES\n";
    for (int k = 0; k < n; ++k) {
        const int m = ci_next(k, n);
        out += ci_format("ROUTE N%d\nTRACK t10\nLAYER TOP\nLINE %d %d %d %d\n", k + 1, ci_x(k) + 40, ci_y(k),
                         ci_x(m) - 40, ci_y(m));
    }
    return out + "$ENDROUTES\n";
}

std::string ci_accel_file(int n)
{
    std::string out =
        "ACCEL_ASCII \"big.pcb\"\n\n(asciiHeader\n  (asciiVersion 3 0)\n  (fileUnits Mil)\n)\n\n"
        "(library \"Library_1\"\n"
        "  (padStyleDef \"SMD\"\n"
        "    (padShape (layerNumRef 1) (padShapeType Rect) (shapeWidth 40) (shapeHeight 20))\n  )\n"
        "  (patternDef \"RES0805\"\n    (multiLayer\n"
        "      (pad (padNum 1) (padStyleRef \"SMD\") (pt -40 0))\n"
        "      (pad (padNum 2) (padStyleRef \"SMD\") (pt 40 0))\n    )\n"
        "    (layerContents (layerNumRef 6)\n      (line (pt -60 -30) (pt 60 -30) (width 10))\n    )\n  )\n"
        "  (compDef \"RES\"\n    (compPin \"1\" (partNum 1))\n    (compPin \"2\" (partNum 1))\n"
        "    (attachedPattern (patternNum 1) (patternName \"RES0805\")\n      (numPads 2)\n"
        "      (padPinMap (padNum 1) (compPinRef \"1\") (padNum 2) (compPinRef \"2\"))\n    )\n  )\n)\n\n"
        "(netlist \"Netlist_1\"\n";
    for (int c = 0; c < n; ++c)
        out += ci_format("  (compInst \"R%d\" (compRef \"RES\"))\n", c + 1);
    for (int k = 0; k < n; ++k)
        out += ci_format("  (net \"N%d\" (node \"R%d\" \"2\") (node \"R%d\" \"1\"))\n", k + 1, k + 1, ci_next(k, n) + 1);
    out +=
        ")\n\n(pcbDesign \"PcbDesign_1\"\n  (pcbDesignHeader\n    (workspaceSize 25000 21000)\n  )\n"
        "  (layerDef \"Top\" (layerNum 1) (layerType Signal))\n"
        "  (layerDef \"Bottom\" (layerNum 2) (layerType Signal))\n"
        "  (layerDef \"Top Silk\" (layerNum 6) (layerType NonSignal))\n  (multiLayer\n";
    for (int c = 0; c < n; ++c)
        out += ci_format("    (pattern (patternRef \"RES0805\") (refDesRef \"R%d\") (pt %d %d))\n", c + 1, ci_x(c), ci_y(c));
    out += "  )\n  (layerContents (layerNumRef 1)\n";
    for (int k = 0; k < n; ++k) {
        const int m = ci_next(k, n);
        out += ci_format("    (line (pt %d %d) (pt %d %d) (width 10) (netNameRef \"N%d\"))\n", ci_x(k) + 40, ci_y(k),
                         ci_x(m) - 40, ci_y(m), k + 1);
    }
    return out + "  )\n)\n";
}

// The Board Station files of the design directory dir (ending in a slash).
void ci_mentor_directory(const std::string& dir, int n)
{
    std::ofstream(dir + "layers") << "# LAYER FILE FORMAT\nPAD 50 SIGNAL 2\nPAD_1 1 SIGNAL 2\nPAD_2 2 SIGNAL 3\n"
                                     "SIGNAL_1 3 SIGNAL 4\nSIGNAL_2 4 SIGNAL 5\nSIGNAL 51 SIGNAL 4\n"
                                     "SILKSCREEN 19 SILK 11\nBOARD_OUTLINE 30 BORDER 14\n";
    std::ofstream(dir + "tech") << "// TECHNOLOGY FILE FORMAT\n$$define_technology(\"t\", @DOUBLE);\n"
                                   "$$define_physical_layer(1, \"L1\", \"SIGNAL_1\", \"PAD_1\");\n"
                                   "$$define_physical_layer(2, \"L2\", \"SIGNAL_2\", \"PAD_2\");\n";
    std::ofstream(dir + "geoms_ascii")
        << "$$create_pin(\"PIN60\");\n$$page(0, 0, 0, @mils, 0, 0);\n$$circle(\"PAD_1\", 0, 0, 60, 0);\n"
           "$$circle(\"PAD_2\", 0, 0, 60, 0);\n$$attribute(\"TERMINAL_DRILL_SIZE\", \"\", , , , (35, 0));\n"
           "$$create_component(\"DIP2\");\n$$page(0, 0, 0, @mils, 0, 0);\n"
           "$$attribute(\"COMPONENT_PIN_DEFINITION\", \"1\", , , , (0, 0));\n"
           "$$attribute(\"COMPONENT_PIN_DEFINITION\", \"2\", , , , (100, 0));\n"
           "$$attribute(\"COMPONENT_DEFAULT_PADSTACK\", \"PIN60\");\n"
           "$$path(\"SILKSCREEN\", 10, \"\", (-50, -50, 150, -50));\n"
           "$$create_board(\"BRD\");\n$$page(0, 0, 0, @mils, 0, 0);\n"
           "$$attribute(\"BOARD_OUTLINE\", \"\", , , , (0, 0, 25000, 0, 25000, 21000, 0, 21000, 0, 0));\n";
    // the components and traces in tenths of a micron, a mil 254 of them
    std::string comps = "# COMPONENTS FILE FORMAT\n", nets = "# NETS FILE FORMAT\n",
                traces = "# TRACES FILE FORMAT\nUNITS TN\nST 1 1 2 0\nXRF 1 SIGNAL_1\n";
    for (int c = 0; c < n; ++c)
        comps += ci_format("R%d x DEV DIP2 %d %d 1 0\n", c + 1, ci_x(c) * 254, ci_y(c) * 254);
    for (int k = 0; k < n; ++k) {
        const int m = ci_next(k, n);
        nets += ci_format("NET 'N%d' R%d-2 R%d-1\n", k + 1, k + 1, m + 1);
        traces += ci_format("# NET \"N%d\"\nSEG %d %d 1 2540\nSEG %d %d 1 2540\nWIR 0 0 0 0 0\n", k + 1,
                            (ci_x(k) + 100) * 254, ci_y(k) * 254, ci_x(m) * 254, ci_y(m) * 254);
    }
    std::ofstream(dir + "comps") << comps;
    std::ofstream(dir + "nets") << nets;
    std::ofstream(dir + "traces") << traces;
}

std::string ci_dxf_file(int n)
{
    std::string out =
        "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n2\n"
        "  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n"
        "  0\nLAYER\n  2\nCOPPER\n 70\n0\n 62\n1\n  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\nPAD\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\nPAD\n"
        "  0\nCIRCLE\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n0.02\n  0\nENDBLK\n  8\n0\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nENTITIES\n";
    for (int c = 0; c < n; ++c)
        out += ci_format("  0\nINSERT\n  8\nCOPPER\n  2\nPAD\n 10\n%.3f\n 20\n%.3f\n 30\n0.0\n", ci_x(c) / 1000.0,
                         ci_y(c) / 1000.0);
    for (int k = 0; k < n; ++k) {
        const int m = ci_next(k, n);
        out += ci_format("  0\nLINE\n  8\nCOPPER\n 10\n%.3f\n 20\n%.3f\n 30\n0.0\n 11\n%.3f\n 21\n%.3f\n 31\n0.0\n",
                         (ci_x(k) + 40) / 1000.0, ci_y(k) / 1000.0, (ci_x(m) - 40) / 1000.0, ci_y(m) / 1000.0);
    }
    return out + "  0\nENDSEC\n  0\nEOF\n";
}

// An application state as the program makes it, with the program's message
// file (the readers' messages) and dialog templates.
AppState* ci_state()
{
    static AppState* made = bench_app_state(bench_temp_dir(), [](const std::string& root) {
        std::ifstream in(KORVEL_BIN_DIR "korvel.msg", std::ios::binary);
        std::ofstream(root + "/korvel.msg", std::ios::binary) << in.rdbuf();
        msg_open("korvel.msg", 1, 0);
        app_register_templates();
    });
    return made;
}

// The saved design's bytes, the temporary folder's name replaced by "TMP".
std::string ci_saved_design(AppState* app)
{
    const std::string path = bench_temp_file("saved.pcb");
    std::FILE* f = std::fopen(path.c_str(), "w");
    const int failed = f ? dsn_write(app, f, "board.pcb") : 1;  // a fixed name: the folder changes
    if (f)
        std::fclose(f);
    if (failed)
        return "";
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string& dir = bench_temp_dir();
    for (std::size_t at = text.find(dir); !dir.empty() && at != std::string::npos; at = text.find(dir, at + 3))
        text.replace(at, dir.size(), "TMP");
    return text;
}

// The counters and label of an import done, or an error.
void ci_report(benchmark::State& state, AppState* app, int imported)
{
    if (!imported) {
        std::fprintf(stderr, "%s\n", plat::ui_log_text().c_str());
        state.SkipWithError("the file was not imported");
        return;
    }
    int nets = 0, parts = 0;
    for (NetRec* net = net_first(app); net; net = net_next(net))
        ++nets;
    for (Component* c = cmp_first(app); c; c = cmp_next(c))
        ++parts;
    state.counters["nets"] = nets;
    state.counters["parts"] = parts;
    const std::string saved = ci_saved_design(app);
    if (saved.empty()) {
        state.SkipWithError("the design was not saved");
        return;
    }
    char sum[40];
    std::snprintf(sum, sizeof sum, "design %016llx",
                  static_cast<unsigned long long>(bench_checksum(kBenchChecksumStart, saved)));
    state.SetLabel(sum);
}

// One import per iteration into a reset job, the input written first.
template <class Import>
void ci_run(benchmark::State& state, Import import)
{
    AppState* app = ci_state();
    int imported = 0;
    for (auto _ : state) {
        app_job_reset(app);
        imported = import(app);
        if (!imported)
            break;
    }
    ci_report(state, app, imported);
    app_job_reset(app);
}

void BM_GencadImport(benchmark::State& state)
{
    const std::string path = bench_temp_file("big.cad");
    std::ofstream(path) << ci_gencad_file(int(state.range(0)));
    ci_run(state, [&](AppState* app) { return gencad_import_file(app, path.c_str()); });
}

void BM_AccelImport(benchmark::State& state)
{
    const std::string path = bench_temp_file("big.pcb");
    std::ofstream(path) << ci_accel_file(int(state.range(0)));
    ci_run(state, [&](AppState* app) { return tango_import_file(app, 1, path.c_str()); });
}

void BM_BoardStationImport(benchmark::State& state)
{
    const std::string dir = bench_temp_file("board") + ci_format("%d/", int(state.range(0)));
    path_create_dir(dir.c_str());
    ci_mentor_directory(dir, int(state.range(0)));
    ci_run(state, [&](AppState* app) { return mentor_import(app, 1, dir.c_str()); });
}

void BM_DxfImport(benchmark::State& state)
{
    const std::string path = bench_temp_file("big.dxf");
    std::ofstream(path) << ci_dxf_file(int(state.range(0)));
    ci_run(state, [&](AppState* app) {
        // import_dxf@, the unit (inches), import_dxf_convert2cam@ as a macro runs them
        const int running = app->command->macro_running;
        app->command->macro_running = 1;
        const int read = mc_import_dxf(app, 1, path.c_str());
        mc_import_dxf_importunit(2);
        const int converted = read && mc_import_dxf_convert2cam(app, path.c_str());
        mc_import_dxf_rollback(app);
        app->command->macro_running = running;
        return converted;
    });
}

#define CI_SIZES ->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->Iterations(1)
BENCHMARK(BM_GencadImport) CI_SIZES;
BENCHMARK(BM_AccelImport) CI_SIZES;
BENCHMARK(BM_BoardStationImport) CI_SIZES;
BENCHMARK(BM_DxfImport) CI_SIZES;

}  // namespace
