#pragma once
// The readable form of floating-point amounts: up to two decimals, no trailing zeros, and
// the suffixes k, m, b, t, then A..Z, AA..: 1000.4 -> 1k, 12345.0 -> 12.3k, 1.5e15 -> 1.5A.

#include <string>

#include "engine/util/NumberCulture.h"

namespace lumenhall {

class DoubleExtensions {
public:
    static constexpr int kSuffixCount = 308;  // enough for the largest double

    // "0" for zero, below, and NaN; up to 1000 the value truncated to a whole number
    // (999.9 -> 999); infinity is "∞".
    static std::string ToReadableString(double d);
    static std::string ToReadableString(double d, const engine::NumberCulture& culture);
    // Level 0 to 307; std::out_of_range beyond.
    static const std::string& LevelToSuffix(int level);
};

}  // namespace lumenhall
