// The defaults file: the bytes are the defaults design file of the home
// folder, read at start-up into the tables, layers and settings of a state
// that is reset before every input.
#include "fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState* app = fuzz_app::state();
    fuzz_app::write_input("korvel.cam", data, size);
    path_defaults_locate();
    plat::test_begin();  // message boxes answer by default; the log starts empty
    app_job_reset(app);
    dsn_defaults_read(app);
    return 0;
}
