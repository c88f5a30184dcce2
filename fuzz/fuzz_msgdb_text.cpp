// Message database source text: loaded, queried, compiled and the compiled
// file read back with the same texts.
#include "fuzz_msgdb.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Malformed lines are reported on standard output: keep it quiet.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string src = fuzz::ScratchDir() + "/in.txt", out = fuzz::ScratchDir() + "/out.mdb";
    fuzz::WriteFile(src, data, size);
    SFM_MessageDB db(SYS_String(src.c_str()), 0);
    fuzz::Exercise(db, data, size);
    fuzz::CheckCompiledCopy(db, out, data, size);
    return 0;
}
