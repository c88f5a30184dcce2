// A seeded random board for the benchmarks: pads scattered over a box and
// L-shaped traces, the same for the same seed on every machine.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

struct BenchBoard {
    struct Pad {
        std::int32_t x, y;
        bool marked;  // every mark_every-th pad, from the first
    };
    std::vector<Pad> pads;
    std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> traces;
};

// Pads anywhere in wide x high; traces start 400 mils inside the far edges
// and run up to 300 mils right, then up to 300 mils up.
inline BenchBoard bench_random_board(std::uint32_t seed, std::int32_t wide, std::int32_t high, int pads, int traces,
                                     int mark_every, std::int32_t mil)
{
    BenchBoard s;
    // two steps of the generator give 48 bits: one step's 24 bits would
    // crowd a board over 16.7 million units into its lower left corner
    auto rnd = [&seed](std::int32_t n) {
        seed = seed * 1664525u + 1013904223u;
        const std::uint64_t high = seed >> 8;
        seed = seed * 1664525u + 1013904223u;
        return std::int32_t(((high << 24) | (seed >> 8)) % std::uint64_t(n));
    };
    for (int i = 0; i < pads; ++i) {
        const std::int32_t x = rnd(wide);
        s.pads.push_back({x, rnd(high), i % mark_every == 0});
    }
    for (int i = 0; i < traces; ++i) {
        const std::int32_t x = rnd(wide - 400 * mil), y = rnd(high - 400 * mil);
        const std::int32_t dx = rnd(300 * mil), dy = rnd(300 * mil);
        s.traces.push_back({{x, y}, {x + dx, y}, {x + dx, y + dy}});
    }
    return s;
}
