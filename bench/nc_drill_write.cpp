// Writing an Excellon drill program of 200,000 hits in ten tools through the
// NC writers (generated header, tool definitions, body, end), beside gerbv
// reading the written program and writing it again (gerbv -x drill).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_temp_dir.h"
#include "bench_command.h"
#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nc/nc_writer.h"

namespace {

// Builds a drill job in memory and writes it to a temporary file. DwScene holds a tool table, a
// list of used tools and one path of hits per tool under a bare application state; dw_write passes
// them through the NC writers in file order. One benchmark times that write repeatedly, the other
// writes once untimed and then times gerbv on the file that dw_path names.
constexpr int kDwHits = 200000;
constexpr int kDwTools = 10;
constexpr std::int32_t kDwMil = 12700;

struct DwScene {
    Settings settings{};
    CommandState command{};
    AppState app{};
    ListHead tables{nullptr, nullptr, 0};
    ListHead paths{nullptr, nullptr, 0};
    NcToolTable* table = nullptr;
    NcUsedTools used{nullptr, nullptr, 0};
    DwScene()
    {
        // The state points into this same object, so a scene must stay where it was built and not
        // be copied.
        app.settings = &settings;
        app.command = &command;
        undo_push_recording(0);
        table = nc_tbl_add(&app, &tables, 1, 3, "Drills");
        std::uint32_t seed = 4711;
        auto rnd = [&seed](int n) {
            seed = seed * 1664525u + 1013904223u;
            return int((seed >> 8) % std::uint32_t(n));
        };
        const int side = 8000 * kDwMil;  // an 8-inch board
        for (int t = 1; t <= kDwTools; ++t) {
            NcTool* tool = nc_tool_find_or_add_ref(table, t);
            nc_tool_set_number(tool, t);
            nc_tool_set_type(tool, 3);
            nc_tool_set_size(tool, (10 + 4 * t) * kDwMil);
            nc_used_tools_add(&used, t, t, t);
            NcPath* p = nc_path_new(&app, 2, t, 0, 0, 0, 0, 0);
            nc_path_append(&app, &paths, p);
            // 200000 / 10 gives 20000 hits per tool; a hit count that the tool count does not
            // divide would lose the remainder.
            for (int i = 0; i < kDwHits / kDwTools; ++i)
                nc_loc_append_hit(&app, nc_path_locs(p), rnd(side), rnd(side));
        }
    }
    ~DwScene()
    {
        nc_used_tools_free(&used);
        nc_path_list_release(&app, nullptr, &paths);
        // The table leaves its list before it is freed, so the list does not link to freed memory.
        nc_list_unlink(&tables, table);
        nc_tbl_free(&table);
        undo_pop_recording();
    }
};

const std::string& dw_path()
{
    static const std::string path = bench_temp_file("nc-drill-write.drl");
    return path;
}

int dw_write(DwScene& s)
{
    std::FILE* f = dw_path().empty() ? nullptr : std::fopen(dw_path().c_str(), "wb");
    if (!f)
        return 1;
    NcWriter w{};
    w.state = &s.app;
    w.stream = f;
    w.board_only = 1;
    w.coord_mode = 1;
    w.end_of_line = 10;
    w.arc_form = 2;
    w.tool_type = 3;
    w.slot = 1;
    w.exc_version = 1;
    w.integer_digits = 2;
    // The decimals, the resolution and the last argument of the scale belong together: 4 digits,
    // 10 to the 4th = 10000.
    w.decimal_digits = 4;
    w.decimal_resolution = 10000;
    nc_out_scale_init(&w.scale, 0, 4);
    int drill_mode = 1;
    nc_exc_header(&w);
    nc_exc_tool_defs(&w, &s.used, s.table);
    // The percent sign ends the Excellon header, so it must follow the tool definitions and
    // precede the hits.
    nc_write_text(&w, "%");
    nc_exc_body(&w, &s.paths, s.table, &s.used, &drill_mode, 3);
    nc_exc_end(&w);
    // fclose comes first so that the file is closed even after a write error; its result counts
    // because buffered bytes may fail only then.
    return (std::fclose(f) != 0 || w.write_error) ? 1 : 0;
}

void BM_NcDrillWriteProgram(benchmark::State& state)
{
    DwScene scene;
    for (auto _ : state)
        if (dw_write(scene))
            state.SkipWithError("write failed");
}
BENCHMARK(BM_NcDrillWriteProgram)->Unit(benchmark::kMillisecond);

void BM_GerbvReexportsTheDrillProgram(benchmark::State& state)
{
    DwScene scene;
    if (dw_write(scene)) {
        state.SkipWithError("write failed");
        return;
    }
    const std::string cmd =
        "gerbv -x drill -o '" + bench_temp_file("gerbv-out.drl") + "' '" + dw_path() + "' > /dev/null 2>&1";
    bench_time_command(state, cmd);
}
BENCHMARK(BM_GerbvReexportsTheDrillProgram)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
