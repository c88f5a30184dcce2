// A 64-bit checksum of written bytes (FNV-1a), printed by the benchmarks that
// write files so that two builds' outputs can be compared at every size.
#pragma once

#include <cstdint>
#include <string>

constexpr std::uint64_t kBenchChecksumStart = 1469598103934665603ull;

// The checksum h continued over the text.
inline std::uint64_t bench_checksum(std::uint64_t h, const std::string& text)
{
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}
