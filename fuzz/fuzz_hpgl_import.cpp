// HPGL plots through the import command's entry (`hpgl_in@`), as a macro
// plays it after choosing the layer: the whole file measured and checked,
// then drawn into the current layer, or refused with the design left as it
// was. The input's size chooses the sheet (0-5) and whether the plot is
// scaled to a size of its own; each input goes into a small design
// of two layers, reset after it.
#include <cstdint>
#include <cstdio>

#include "cadx/cadx.h"
#include "frame/frame.h"
#include "fuzz_app.h"
#include "model/model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState* state = fuzz_app::state();
    fuzz_app::home();
    if (size > (1u << 24))
        return 0;
    const std::string path = fuzz_app::write_input("fuzz.plt", data, size);
    app_job_reset(state);
    fuzz_app::open_small_design(state);
    lyr_make_current(state, 0);
    const int sheet = int(size % 6);
    const std::int32_t scale = (size / 6) % 2 ? 2540000 : 0;
    mc_hpgl_in(state, sheet, scale, 0, path.c_str());
    app_job_reset(state);
    return 0;
}
