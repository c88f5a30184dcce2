// PADS ASCII files: the first byte chooses the read mode (bit 0: 0 or 2) and
// whether plane areas are processed (bit 1, the command's 1), the rest is the
// file. An input that starts with "!" or "*" is a plain file (the seeds of
// tests/data/pads/: a header or section line comes first): it is read whole,
// in each mode with and without planes. The whole driver runs on it (header
// probe, LAYER DATA pass, section loop, finishing steps) into a design reset
// before and after every read. Last, the bytes as a file through the
// command's entry (check, design kept aside, import with planes, swap or
// restore).
#include <cstdint>
#include <cstdio>

#include "frame/frame.h"
#include "fuzz_app.h"
#include "pads/pads.h"
#include "pads/pads_internal.h"

static void fuzz_pads_read(AppState* state, const std::uint8_t* data, std::size_t size, int planes, int mode)
{
    std::FILE* f = std::tmpfile();
    if (!f)
        return;
    if (size > 0)
        std::fwrite(data, 1, size, f);
    std::rewind(f);
    app_job_reset(state);
    pads_read(state, planes, f, mode);
    std::fclose(f);
    app_job_reset(state);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState* state = fuzz_app::state();
    fuzz_app::home();  // the program's folder, where the import writes its font
    if (size > 0 && (data[0] == '!' || data[0] == '*')) {
        for (int planes = 0; planes <= 1; ++planes) {
            fuzz_pads_read(state, data, size, planes, 0);
            fuzz_pads_read(state, data, size, planes, 2);
        }
    } else if (size > 0) {
        fuzz_pads_read(state, data + 1, size - 1, data[0] & 2 ? 1 : 0, data[0] & 1 ? 2 : 0);
    }
    // the command's whole entry: the file checked, the design kept aside and
    // brought back on failure
    const std::string path = fuzz_app::write_input("fuzz.asc", data, size);
    app_job_reset(state);
    pads_import(state, 1, 2, path.c_str());
    app_job_reset(state);
    return 0;
}
