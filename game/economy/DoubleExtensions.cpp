#include "game/economy/DoubleExtensions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <vector>
#include "game/economy/LetterSuffixes.h"

namespace lumenhall {
namespace {

const std::vector<std::string>& suffixes() {
    // "", "k", "m", "b", "t", then "A".."Z", "AA".."ZZ".
    static const std::vector<std::string> table = letterSuffixes(
        {"", "k", "m", "b", "t"}, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", DoubleExtensions::kSuffixCount);
    return table;
}

struct ThreeDigits {
    int digits;  // 100..999
    int exponent;
};

// "0.00E000" of a double: first to the 15 significant digits a double is written with, then
// to three, half away from zero on those decimal digits (so 1.125e5 gives 1.13, as written).
ThreeDigits threeDigits(double d) {
    char text[32];
    std::snprintf(text, sizeof text, "%.14e", d);  // "d.dddddddddddddde+XX"
    const std::string_view s(text);
    const int exponent = std::atoi(text + s.find('e') + 1);
    int digits = (s[0] - '0') * 100 + (s[2] - '0') * 10 + (s[3] - '0');
    if (s[4] >= '5') ++digits;
    if (digits == 1000) return {100, exponent + 1};
    return {digits, exponent};
}

}  // namespace

std::string DoubleExtensions::ToReadableString(double d) {
    return ToReadableString(d, engine::NumberCulture::current());
}

std::string DoubleExtensions::ToReadableString(double d, const engine::NumberCulture& culture) {
    if (std::isnan(d) || d <= 0) return "0";
    if (d <= 1000) return std::to_string(static_cast<int>(d));
    if (std::isinf(d)) return "∞";
    const ThreeDigits sci = threeDigits(d);
    int hundredths = sci.digits;
    for (int i = 0; i < sci.exponent % 3; ++i) hundredths *= 10;
    // "###.##": up to two decimals, trailing zeros and a bare separator dropped.
    std::string text = std::to_string(hundredths / 100);
    const int fraction = hundredths % 100;
    if (fraction != 0) {
        text += culture.decimalSeparator;
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    }
    return text + LevelToSuffix(sci.exponent / 3);
}

const std::string& DoubleExtensions::LevelToSuffix(int level) {
    const auto& table = suffixes();
    if (level < 0 || level >= static_cast<int>(table.size())) {
        throw std::out_of_range("no floating-point suffix for level " + std::to_string(level));
    }
    return table[static_cast<std::size_t>(level)];
}

}  // namespace lumenhall
