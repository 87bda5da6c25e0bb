/*
 * Computes a planet's upgrade cost and its money and shard effects from its level. Costs are tried
 * in double first and redone in exact big-integer arithmetic when that result is not finite;
 * effects are clamped to the int range.
 */
#include "game/economy/PlntFormula.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace lumenhall {
namespace {

// Squares the base once per exponent bit and multiplies in those whose bit is set: exponent 5
// (binary 101) gives base * base^4.
engine::BigInt power(engine::BigInt base, std::uint64_t exponent) {
    engine::BigInt result(1);
    while (exponent > 0) {
        if (exponent & 1U) result *= base;
        exponent >>= 1U;
        if (exponent > 0) base *= base;
    }
    return result;
}

int saturateToInt(long double value) {
    // NaN fails both comparisons below, and casting it to int is undefined, so it is handled
    // first.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<long double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<long double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// costFirst * rate^n exactly, rate = mantissa * 2^exponent2 with a whole mantissa.
engine::BigInt exactCost(int costFirst, float rate, std::int64_t n) {
    int exponent2 = 0;
    const float fraction = std::frexp(rate, &exponent2);  // rate = fraction * 2^exponent2
    // A float has 24 significant bits, so this scaling yields a whole number. For 1.5: 0.75 * 2^24
    // is halved 22 times to 3, leaving exponent2 at -1, and 3 * 2^-1 = 1.5.
    auto mantissa = static_cast<std::int64_t>(std::ldexp(fraction, 24));
    exponent2 -= 24;
    while (mantissa != 0 && mantissa % 2 == 0) {
        mantissa /= 2;
        ++exponent2;
    }
    if (mantissa == 0) return engine::BigInt(0);

    const std::uint64_t steps = static_cast<std::uint64_t>(n < 0 ? -n : n);
    const std::int64_t twos = static_cast<std::int64_t>(exponent2) * (n < 0 ? -n : n);
    engine::BigInt numerator(costFirst);
    engine::BigInt denominator(1);
    engine::BigInt& mantissaSide = n >= 0 ? numerator : denominator;
    mantissaSide *= power(engine::BigInt(mantissa), steps);
    // 2^twos goes to the side it multiplies: the numerator for a growing rate and n >= 0.
    const bool twosUp = (twos >= 0) == (n >= 0);
    engine::BigInt& twosSide = twosUp ? numerator : denominator;
    twosSide *= power(engine::BigInt(2), static_cast<std::uint64_t>(twos < 0 ? -twos : twos));
    return numerator / denominator;
}

}  // namespace

engine::BigInt PlntFormula::upgradeCost(int costFirst, float costRateUp, int level) {
    const std::int64_t n = static_cast<std::int64_t>(level) - 1;
    const double cost =
        std::pow(static_cast<double>(costRateUp), static_cast<double>(n)) * costFirst;
    // A costFirst of 0 times an infinite power is NaN, which also takes the exact path and gives 0
    // there.
    if (std::isfinite(cost)) return engine::BigInt(cost);
    return exactCost(costFirst, costRateUp, n);
}

int PlntFormula::effectMoney(double coefficient, int base, int level) {
    const double effect = std::pow(coefficient, static_cast<double>(level) - 1) * level + base;
    return saturateToInt(effect);
}

int PlntFormula::effectShard(const PlntMst& plnt, int level) {
    // The whole-number division grants the bonus once per full spEachLv levels, and 0 turns it
    // off. With first 5, plus 2, and 50 every 10 levels, level 25 gives 5 + 48 + 100 = 153.
    const long long special =
        plnt.spEachLv != 0 ? static_cast<long long>(level / plnt.spEachLv) * plnt.spRatePlus : 0;
    const long long effect = static_cast<long long>(plnt.effectFirst) +
                             static_cast<long long>(plnt.effectRatePlus) * (level - 1LL) + special;
    return saturateToInt(static_cast<long double>(effect));
}

}  // namespace lumenhall
