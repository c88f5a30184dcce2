// Test fixture configuration files: the bytes are the file "bn_readconfig@"
// loads into both fixtures and the fixture rule, which are then rebuilt
// over the design; the design is reset after every input.
#include "fuzz_app.h"

#include "testfix/testfix.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState* state = fuzz_app::state();
    const std::string path = fuzz_app::write_input("fixture.job", data, size);
    plat::test_begin();  // an unusable file's box is answered without a person
    mc_bn_readconfig(state, path.c_str());
    app_job_reset(state);  // what the input left in the design is freed by this input
    return 0;
}
