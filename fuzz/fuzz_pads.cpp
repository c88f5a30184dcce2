// PADS ASCII files: the first byte chooses the read mode (even: 0, odd: 2),
// the rest is the file. The whole driver runs on it (header probe, LAYER DATA
// pass, section loop, finishing steps) into a design reset before and after
// every input.
#include <cstdint>
#include <cstdio>

#include "frame/frame.h"
#include "fuzz_app.h"
#include "pads/pads_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState* state = fuzz_app::state();
    fuzz_app::home();  // the program's folder, where the import writes its font
    const int mode = size > 0 && (data[0] & 1) ? 2 : 0;
    std::FILE* f = std::tmpfile();
    if (!f)
        return 0;
    if (size > 1)
        std::fwrite(data + 1, 1, size - 1, f);
    std::rewind(f);
    app_job_reset(state);
    pads_read(state, 0, f, mode);
    std::fclose(f);
    app_job_reset(state);
    return 0;
}
