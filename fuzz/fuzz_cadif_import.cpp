// CADIF imports through the command's entry (`import_cad@ 5`): the outside
// converter beside the program turns the CADIF file into a design file,
// which the program then opens in place of the open design. The converter
// here is a stand-in script that hands back the input as what it wrote: the
// first byte chooses how it ends (0: writes the rest and succeeds, 1: fails,
// 2: succeeds writing nothing, 3: succeeds without writing the file), the
// rest is the design file read back. Design files (tests/data/design) and
// the demo's CADIF file seed it; the design is reset after every input.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>

#include "frame/frame.h"
#include "fuzz_app.h"
#include "model/model.h"
#include "pads/pads.h"

namespace {

// the stand-in converter: korvelif -r IN -w OUT -zem pcb
const char kFuzzCadifConverter[] =
    "#!/bin/sh\n"
    "d=$(dirname \"$0\")\n"
    "case $(cat \"$d/conv.how\") in\n"
    "1) exit 1 ;;\n"
    "2) : > \"$4\" ;;\n"
    "3) ;;\n"
    "*) cp \"$d/conv.out\" \"$4\" ;;\n"
    "esac\n"
    "exit 0\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState* state = fuzz_app::state();
    const std::string& home = fuzz_app::home();
    static const bool made = [&] {
        const std::string script = fuzz_app::write_input(
            "korvelif", reinterpret_cast<const std::uint8_t*>(kFuzzCadifConverter), sizeof kFuzzCadifConverter - 1);
        return ::chmod(script.c_str(), 0700) == 0;
    }();
    if (!made || size > (1u << 24))
        return 0;
    const int how = size > 0 && data[0] < 4 ? data[0] : 0;
    const char how_text[2] = {char('0' + how), '\n'};
    fuzz_app::write_input("conv.how", reinterpret_cast<const std::uint8_t*>(how_text), 2);
    // an input that does not start with a choice is the design file whole
    const std::size_t skip = size > 0 && data[0] < 4 ? 1 : 0;
    fuzz_app::write_input("conv.out", data + skip, size - skip);
    const std::string cdf = fuzz_app::write_input("in.cdf", reinterpret_cast<const std::uint8_t*>("CADIF\n"), 6);
    app_job_reset(state);
    fuzz_app::open_small_design(state);
    cad_import_dispatch(state, 5, 0, cdf.c_str());
    app_job_reset(state);
    (void)home;
    return 0;
}
