// The panel settings library: the bytes are "Defaults.pan" in the folder the
// preference names, read into the panel's parameters and symbols by a panel
// reset; the panel block is then written out, symbols included.
#include <cstdio>

#include "fuzz_app.h"
#include "poly/poly.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState* app = fuzz_app::state();
    fuzz_app::write_input("Defaults.pan", data, size);
    plat::test_begin();  // message boxes answer by default; the log starts empty
    app_job_reset(app);
    ini_write("Preferences", "Panel_Settings_Lib_Path", fuzz_app::home().c_str());
    pnl_model_reset(app->panel);
    if (std::FILE* out = std::tmpfile()) {
        pnl_sections_write(app->panel, out);
        std::fclose(out);
    }
    pnl_model_reset(app->panel);
    return 0;
}
