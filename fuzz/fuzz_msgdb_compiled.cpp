// Compiled message database: loaded (or refused as damaged), queried, and
// saved again with the same texts.
#include "fuzz_msgdb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string in = fuzz::ScratchDir() + "/in.mdb", out = fuzz::ScratchDir() + "/out.mdb";
    fuzz::WriteFile(in, data, size);
    SFM_MessageDB db{SYS_String(in.c_str())};
    fuzz::Exercise(db, data, size);
    if (db.GetCount() > 0 && db.Save(out.c_str())) {
        SFM_MessageDB back{SYS_String(out.c_str())};
        if (back.GetCount() != db.GetCount()) std::abort();
        for (long key = -64; key < 64; ++key)
            if (back.getTxt(key) != db.getTxt(key)) std::abort();
    }
    return 0;
}
