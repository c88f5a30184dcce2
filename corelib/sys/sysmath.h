// Helpers of the value types (private to the library).
#pragma once

#include <cstdint>

// The low 32 bits of v as a signed value: 32-bit integer arithmetic.
inline int32_t wrap32(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}
