// ACCEL ASCII export tests: what a stream holds, read from its start.
#pragma once

#include <cstdio>
#include <string>

namespace accel_test {

inline std::string text_of(std::FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    std::string out;
    char buf[256];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    return out;
}

}  // namespace accel_test
