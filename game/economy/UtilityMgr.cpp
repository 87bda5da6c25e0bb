#include "game/economy/UtilityMgr.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

#include "engine/core/Transform.h"
#include "game/economy/LetterSuffixes.h"

namespace lumenhall {
namespace {

const std::vector<std::string>& suffixes() {
    // "", "a".."z", "aa".."zz".
    static const std::vector<std::string> table =
        letterSuffixes({""}, "abcdefghijklmnopqrstuvwxyz", UtilityMgr::kSuffixCount);
    return table;
}

std::string twoDigits(int value) {
    std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

std::string UtilityMgr::ToReadableString(const engine::BigInt& bi) {
    return ToReadableString(bi, engine::NumberCulture::current());
}

std::string UtilityMgr::ToReadableString(const engine::BigInt& bi,
                                         const engine::NumberCulture& culture) {
    if (bi <= 0) return "0";
    if (bi <= 1000) return bi.toString();
    // Three significant digits, rounded half away from zero, with the whole exponent: read
    // from the numbers, not from a printed "0.00E000" text, so no exponent is ever cut short.
    const engine::BigInt::Scientific sci = bi.scientific3();
    const std::int64_t level = sci.exponent / 3;
    if (level >= kSuffixCount) return bi.toScientific3(culture);

    // The mantissa moves one or two places left for exponents above a multiple of three:
    // 1.23E004 -> 12.30a. In hundredths it is exact: 123 * 10 = 1230 -> "12.30".
    int hundredths = sci.digits;
    for (std::int64_t i = 0; i < sci.exponent % 3; ++i) hundredths *= 10;
    return std::to_string(hundredths / 100) + culture.decimalSeparator +
           twoDigits(hundredths % 100) + LevelToSuffix(static_cast<int>(level));
}

const std::string& UtilityMgr::LevelToSuffix(int level) {
    const auto& table = suffixes();
    if (level < 0 || level >= static_cast<int>(table.size())) {
        throw std::out_of_range("no readable-number suffix for level " + std::to_string(level));
    }
    return table[static_cast<std::size_t>(level)];
}

std::string UtilityMgr::GetTimeStr(int time, bool withSec) {
    std::string text = std::to_string(time / 3600) + "h " + twoDigits(time % 3600 / 60) + "m";
    if (withSec) text += " " + twoDigits(time % 3600 % 60) + "s";
    return text;
}

void UtilityMgr::suffixTest() const {
    // A count past the table logs the whole table rather than failing on the missing ones.
    const int count = std::min(test, kSuffixCount);
    std::string text;
    for (int level = 0; level < count; ++level) text += LevelToSuffix(level) + " ";
    engine::Log::info(text);
}

engine::Object* UtilityMgr::FindDeep(engine::Object& parent, std::string_view name) {
    if (parent.name() == name) return &parent;
    for (engine::Transform* child : parent.transform().children()) {
        if (engine::Object* found = FindDeep(child->object(), name)) return found;
    }
    return nullptr;
}

int UtilityMgr::SumInt(int val1, int val2) {
    const long long sum = static_cast<long long>(val1) + val2;
    if (sum > std::numeric_limits<int>::max() || sum < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(sum);
}

int64_t UtilityMgr::SumLong(int64_t val1, int64_t val2) {
    int64_t sum = 0;
    if (__builtin_add_overflow(val1, val2, &sum)) return std::numeric_limits<int64_t>::max();
    return sum;
}

int UtilityMgr::RollDice(int maxValue) {
    return engine::Runtime::current().random().range(1, maxValue + 1);
}

int UtilityMgr::GetWeightedIndex(const std::vector<float>& probs, int offset) {
    float total = 0;
    for (float p : probs) total += p;
    float r = engine::Runtime::current().random().value() * total;
    for (std::size_t i = 0; i < probs.size(); ++i) {
        if (r < probs[i]) return offset + static_cast<int>(i);
        r -= probs[i];
    }
    // Only when the draw lands on the very top of the range.
    return offset + static_cast<int>(probs.size()) - 1;
}

int UtilityMgr::GetNeighborTile(int row, int clm, int originIndex, int dirType) {
    const int col = clm != 0 ? originIndex % clm : originIndex;
    switch (dirType) {
        case 0:
            return originIndex - clm >= 0 ? originIndex - clm : -1;
        case 1:
            return col < clm - 1 ? originIndex + 1 : -1;
        case 2:
            return originIndex + clm < row * clm ? originIndex + clm : -1;
        case 3:
            return col > 0 ? originIndex - 1 : -1;
        default:
            return -1;
    }
}

float UtilityMgr::EaseIn(float time, float start, float end) {
    return (end - start) * std::pow(time, 1.5f) + start;
}

std::string UtilityMgr::CreateGUID() {
    // An identifier must not repeat between runs, so it comes from the device's entropy,
    // not from the game's seeded random source.
    static std::random_device device;
    std::uniform_int_distribution<unsigned> byte(0, 255);
    unsigned char bytes[16];
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(byte(device));
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4: random
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // the standard variant
    constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 0x0F];
    }
    return text;
}

bool UtilityMgr::CheckInternet() {
    return networkReachable ? networkReachable() : false;
}

void UtilityMgr::QuitApp() {
    engine::Runtime::current().app().quit();
}

}  // namespace lumenhall
