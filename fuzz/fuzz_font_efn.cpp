// EFN stroke fonts: the bytes are the file "fuzz.efn".
#include "fuzz_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz_font_load("fuzz.efn", data, size);
}
