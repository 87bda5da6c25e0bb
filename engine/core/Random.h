#pragma once
// The seeded random source. Ranges are computed here rather than through the
// standard distributions so a seed gives the same game on every library.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void reseed(uint64_t seed) { engine_.seed(seed); }

    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Real in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    // Real in [0, 1].
    float value();

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
