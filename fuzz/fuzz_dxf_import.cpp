// DXF files through the import command's entry, as a macro plays it: the
// file read whole into a model (`import_dxf@`, replacing the design when the
// size of the input is even, else adding to it), then converted into the
// design (`import_dxf_convert2cam@`), the open design going only then; a
// refused file leaves no model. The design is reset after every input.
#include <cstdint>
#include <cstdio>

#include "cadx/cadx.h"
#include "cadx/dxf_internal.h"
#include "frame/frame.h"
#include "fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState* state = fuzz_app::state();
    fuzz_app::home();
    if (size > (1u << 24))
        return 0;
    const std::string path = fuzz_app::write_input("fuzz.dxf", data, size);
    app_job_reset(state);
    const std::int32_t was_running = state->command->macro_running;
    state->command->macro_running = 1;  // the options come from the macro, no dialog
    if (mc_import_dxf(state, size % 2 == 0, path.c_str()))
        mc_import_dxf_convert2cam(state, path.c_str());
    else
        mc_import_dxf_rollback(state);
    state->command->macro_running = was_running;
    app_job_reset(state);
    return 0;
}
