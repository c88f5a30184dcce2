// NC tool-table files: the bytes are a tool-table file (any of the four
// formats), loaded as a new design table, then into table 1 in each of the
// four modes (replace, merge both ways, append) the way the table commands
// do, and the table written and its format checked again, in a design reset
// before and after every input.
#include <cstdint>
#include <string>

#include "frame/frame.h"
#include "fuzz_app.h"
#include "nced/nced.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState* app = fuzz_app::state();
    const std::string path = fuzz_app::write_input("fuzz.nct", data, size);
    plat::test_begin();  // questions and message boxes answer by default
    app_job_reset(app);
    nced_cmd_nc_load_table(app, path.c_str());
    for (int mode = 1; mode <= 4; ++mode)
        nced_cmd_nc_load_table_mode(app, 1, path.c_str(), mode);
    const std::string out = fuzz_app::home() + "fuzz_out.nct";
    if (nced_cmd_nc_save_table(app, 1, out.c_str()) == 1 && nced_nct_format(out.c_str()) != 1)
        __builtin_trap();  // what was written reads as a tool table
    app_job_reset(app);
    return 0;
}
