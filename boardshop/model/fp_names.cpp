// Footprint names: the design keeps at most 15 characters of a footprint
// name (its field is 16 bytes with the terminator).
#include <cstring>

#include "model/model.h"

int fp_name_cut(char* text)
{
    if (!text)
        return 0;
    constexpr std::size_t kFpNameChars = 15;
    if (std::strlen(text) > kFpNameChars)
        text[kFpNameChars] = '\0';
    return 1;
}
