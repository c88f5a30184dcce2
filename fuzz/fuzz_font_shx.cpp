// Shape fonts in their compiled form: the bytes are the file "fuzz.shx".
#include "fuzz_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz_font_load("fuzz.shx", data, size);
}
