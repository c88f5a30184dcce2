// Shape fonts in their source text form: the bytes are the file "fuzz.shp".
#include "fuzz_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz_font_load("fuzz.shp", data, size);
}
