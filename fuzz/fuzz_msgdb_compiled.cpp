// Compiled message database: loaded (or refused as damaged), queried, and
// saved again with the same texts.
#include "fuzz_msgdb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string in = fuzz::ScratchDir() + "/in.mdb", out = fuzz::ScratchDir() + "/out.mdb";
    fuzz::WriteFile(in, data, size);
    SFM_MessageDB db{SYS_String(in.c_str())};
    fuzz::Exercise(db, data, size);
    fuzz::CheckCompiledCopy(db, out, data, size);
    return 0;
}
