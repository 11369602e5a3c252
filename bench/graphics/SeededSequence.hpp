#pragma once

#include <cstdint>

// A small linear congruential generator: the same sequence on every run, so that the graphics
// benchmarks draw the same frames each time and beside each other.
struct Lcg {
    std::uint32_t state;
    std::uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};
