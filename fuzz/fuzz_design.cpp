// Design files: the bytes are a design file. The header check runs on them,
// then the whole reader road (settings pass, section dispatch and the
// repairs after the load) into a design that is reset before and after every
// input. What was read is drawn once, the whole board in the view, into the
// headless window.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "design/design.h"
#include "display/display.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState* state = fuzz_app::state();
    std::FILE* f = std::tmpfile();
    if (!f)
        return 0;
    if (size)
        std::fwrite(data, 1, size, f);
    std::rewind(f);
    dsn_header_check(state, f);
    std::rewind(f);
    app_job_reset(state);
    dsn_read(state, 0, f);
    std::fclose(f);
    cmd_view_all(state, 0, 0, 0);
    draw_redraw_view(state, 0);
    app_job_reset(state);  // what the input left in the design is freed by this input
    return 0;
}
