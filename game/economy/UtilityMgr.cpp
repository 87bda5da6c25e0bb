/*
 * Turns arbitrarily large amounts into short labels, fills time patterns, and supplies small
 * helpers for scene search, capped sums, random picks and grid steps. The ToReadableString
 * overloads all end in the one that takes a culture and a style: it gets three digits and an
 * exponent from the number, then picks a unit from a table built on first use. The shared state is
 * the current number style and the two time patterns, written by the setters and read without a
 * lock at the moment of formatting. Dice and weighted picks draw from the running game's random
 * source; CreateGUID does not.
 */
#include "game/economy/UtilityMgr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "game/economy/LetterSuffixes.h"
#include "game/master/TextFormat.h"

namespace lumenhall {
namespace {

// Built on the first call and kept for the whole run, which lets LevelToSuffix hand out references
// into it. Index k marks 10^(3k), so index 1 is "a" and index 27 is "aa".
const std::vector<std::string>& suffixes() {
    // "", "a".."z", "aa".."zz".
    static const std::vector<std::string> table =
        letterSuffixes({""}, "abcdefghijklmnopqrstuvwxyz", UtilityMgr::kSuffixCount);
    return table;
}

// Short-scale names from a thousand: K, M, B, T, then the Latin counts of the -illions
// (Qa, Qi, ... Dc, UDc, ... Vg, ... NoNog) up to Ce, 10^303. Index k marks 10^(3k).
const std::vector<std::string>& shortScaleSuffixes() {
    static const std::vector<std::string> table = [] {
        const char* const units[] = {"", "U", "D", "T", "Qa", "Qi", "Sx", "Sp", "Oc", "No"};
        const char* const tens[] = {"", "Dc", "Vg", "Tg", "Qag", "Qig", "Sxg", "Spg", "Ocg", "Nog"};
        std::vector<std::string> out{"", "K", "M", "B", "T", "Qa", "Qi", "Sx", "Sp", "Oc", "No"};
        // The n-th -illion lands at index n + 1, because K takes index 1. So 10 gives "Dc" at
        // index 11 (10^33), and 23 gives units[3] + tens[2] = "TVg" at index 24 (10^72). Changing
        // the literal entries above shifts every later name.
        for (int illion = 10; illion < 100; ++illion)
            out.push_back(std::string(units[illion % 10]) + tens[illion / 10]);
        out.push_back("Ce");
        return out;
    }();
    return table;
}

// The units of ten thousand of each East Asian language; index k marks 10^(4k).
const std::vector<std::string>& myriadUnits(LangType lang) {
    static const std::vector<std::string> ja{
        "",   "万", "億", "兆", "京",     "垓",     "秭",     "穣",       "溝",
        "澗", "正", "載", "極", "恒河沙", "阿僧祇", "那由他", "不可思議", "無量大数"};
    static const std::vector<std::string> zhtw{
        "",   "萬", "億", "兆", "京",     "垓",     "秭",     "穰",       "溝",
        "澗", "正", "載", "極", "恆河沙", "阿僧祇", "那由他", "不可思議", "無量大數"};
    static const std::vector<std::string> ko{
        "",   "만", "억", "조", "경",     "해",     "자",     "양",       "구",
        "간", "정", "재", "극", "항하사", "아승기", "나유타", "불가사의", "무량대수"};
    // Any language other than zhtw and ko gets the Japanese units; the one caller has already
    // ruled out English.
    return lang == LangType::zhtw ? zhtw : lang == LangType::ko ? ko : ja;
}

// Goes through decimal text, "1" followed by the zeros, so it is exact at any size. The exponent
// must not be negative: the cast would turn it into a huge length.
engine::BigInt powerOfTen(std::int64_t exponent) {
    return *engine::BigInt::parse("1" + std::string(static_cast<std::size_t>(exponent), '0'));
}

// The one style shared by the whole process, created on first use, so it is ready even if asked
// for during static initialisation.
UtilityMgr::NumberStyle& currentStyle() {
    static UtilityMgr::NumberStyle style;
    return style;
}

struct TimePatterns {
    std::string withoutSec = "{0}h {1}m";
    std::string withSec = "{0}h {1}m {2}s";
};

// Holds the English patterns until setTimePatterns replaces both.
TimePatterns& timePatterns() {
    static TimePatterns patterns;
    return patterns;
}

std::string twoDigits(int value) {
    // Widened before the sign is dropped, since the lowest int has no positive counterpart in an
    // int. The padding goes in before the sign returns: 5 gives "05", -5 gives "-05", 123 stays
    // "123".
    std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

// "<whole><point><two digits><rest>", for a whole part of at most nine digits and hundredths
// 0..99, made in one go.
std::string withHundredths(int whole, const std::string& point, int hundredths,
                           std::string_view rest) {
    char text[64];
    // The 12 reserved bytes are ten for the whole part and two for the hundredths. A longer
    // separator or suffix takes the slower path, which builds the same text.
    if (point.size() + rest.size() > sizeof text - 12) {
        return std::to_string(whole) + point + twoDigits(hundredths) + std::string(rest);
    }
    char* at = std::to_chars(text, text + 10, whole).ptr;
    at = std::copy(point.begin(), point.end(), at);
    *at++ = static_cast<char>('0' + hundredths / 10);
    *at++ = static_cast<char>('0' + hundredths % 10);
    at = std::copy(rest.begin(), rest.end(), at);
    return std::string(text, at);
}

}  // namespace

// The reference is to the live style, so a later setter call shows through it.
const UtilityMgr::NumberStyle& UtilityMgr::numberStyle() {
    return currentStyle();
}

// Leaves the language alone, as setNumberLang leaves the notation; the next amount formatted
// without an explicit style uses the change.
void UtilityMgr::setNotation(NotationType notation) {
    currentStyle().notation = notation;
}

void UtilityMgr::setNumberLang(LangType lang) {
    currentStyle().lang = lang;
}

std::string UtilityMgr::ToReadableString(const engine::BigInt& bi) {
    return ToReadableString(bi, engine::NumberCulture::current(), currentStyle());
}

// Formats in the default style (Letters, English) whatever the player has chosen; only the decimal
// separator varies.
std::string UtilityMgr::ToReadableString(const engine::BigInt& bi,
                                         const engine::NumberCulture& culture) {
    return ToReadableString(bi, culture, NumberStyle{});
}

std::string UtilityMgr::ToReadableString(const engine::BigInt& bi,
                                         const engine::NumberCulture& culture,
                                         const NumberStyle& style) {
    if (bi <= 0) return "0";
    const bool myriads = style.notation == NotationType::Native && style.lang != LangType::en;
    // The limits are inclusive: 1000 stays "1000" and 1001 becomes "1.00a". With myriad units 9999
    // is still plain, so what follows has an exponent of at least 4 and never meets the empty unit
    // at index 0.
    if (bi <= (myriads ? 9999 : 1000)) return bi.toString();
    // Three significant digits, rounded half away from zero, with the whole exponent: read
    // from the numbers, not from a printed "0.00E000" text, so no exponent is ever cut short.
    const engine::BigInt::Scientific sci = bi.scientific3();
    const std::string& point = culture.decimalSeparator;
    auto scientific = [&] {
        // The 'e' fills the first byte and the exponent is written after it, so digits 123 with
        // exponent 4 give "1.23e4".
        char exponent[24] = {'e'};
        const auto end = std::to_chars(exponent + 1, exponent + sizeof exponent, sci.exponent).ptr;
        return withHundredths(sci.digits / 100, point, sci.digits % 100,
                              std::string_view(exponent, static_cast<std::size_t>(end - exponent)));
    };
    if (style.notation == NotationType::Scientific) return scientific();

    if (myriads) {
        const std::vector<std::string>& units = myriadUnits(style.lang);
        // The quotient picks the unit and the remainder says how many digits stand before the
        // point: 123456 has digits 123 and exponent 5, so unit 1 and remainder 1, which prints
        // "12.3万".
        const std::int64_t unit = sci.exponent / 4;
        // Each language has 18 entries, the last for 10^68, so exponents from 72 on have no unit.
        if (unit >= static_cast<std::int64_t>(units.size())) return scientific();
        const auto& name = units[static_cast<std::size_t>(unit)];
        switch (sci.exponent % 4) {
            case 0:  // 1.23万
                return withHundredths(sci.digits / 100, point, sci.digits % 100, name);
            case 1:  // 12.3万
                return std::to_string(sci.digits / 10) + point + std::to_string(sci.digits % 10) +
                       name;
            case 2:  // 123万
                return std::to_string(sci.digits) + name;
            default: {
                // 1234万: four digits, since the next unit is one more digit away. Rounding
                // up to 10000 of this unit is 1.00 of the next.
                const engine::BigInt scale = powerOfTen(unit * 4);
                // Worked out from the amount itself, because three digits cannot supply the
                // fourth. Doubling both sides rounds halves up in whole numbers: 12345678 gives
                // (24691356 + 10000) / 20000 = 1235, so "1235万".
                const engine::BigInt whole = (bi * 2 + scale) / (scale * 2);
                if (whole < 10000) return whole.toString() + name;
                if (unit + 1 >= static_cast<std::int64_t>(units.size())) return scientific();
                return "1" + point + "00" + units[static_cast<std::size_t>(unit + 1)];
            }
        }
    }

    // Native gets here only for English, since the other languages have returned above.
    const std::vector<std::string>& table =
        style.notation == NotationType::Native ? shortScaleSuffixes() : suffixes();
    const std::int64_t level = sci.exponent / 3;
    // Letters run out at level 703, an exponent of 2109; the English names at level 102, an
    // exponent of 306.
    if (level >= static_cast<std::int64_t>(table.size())) {
        return style.notation == NotationType::Native ? scientific()
                                                      : engine::BigInt::toScientific3(sci, culture);
    }
    // The mantissa moves one or two places left for exponents above a multiple of three:
    // 1.23E004 -> 12.30a. In hundredths it is exact: 123 * 10 = 1230 -> "12.30".
    int hundredths = sci.digits;
    // At most two steps, so the value stays within 99900: 999000 has digits 999 and exponent 5,
    // giving 99900 and "999.00a".
    for (std::int64_t i = 0; i < sci.exponent % 3; ++i) hundredths *= 10;
    return withHundredths(hundredths / 100, point, hundredths % 100,
                          table[static_cast<std::size_t>(level)]);
}

// The returned reference stays valid for the whole run.
const std::string& UtilityMgr::LevelToSuffix(int level) {
    const auto& table = suffixes();
    if (level < 0 || level >= static_cast<int>(table.size())) {
        throw std::out_of_range("no readable-number suffix for level " + std::to_string(level));
    }
    return table[static_cast<std::size_t>(level)];
}

std::string UtilityMgr::GetTimeStr(int time, bool withSec) {
    const TimePatterns& patterns = timePatterns();
    // For 3725 seconds: 3725 / 3600 = 1 hour, the remaining 125 / 60 = 2 minutes, and 5 seconds,
    // so "1", "02" and "05". The seconds are passed for both patterns; the short one simply has no
    // place for them.
    return formatText(
        withSec ? patterns.withSec : patterns.withoutSec,
        {std::to_string(time / 3600), twoDigits(time % 3600 / 60), twoDigits(time % 3600 % 60)});
}

void UtilityMgr::setTimePatterns(std::string withoutSec, std::string withSec) {
    timePatterns() = {std::move(withoutSec), std::move(withSec)};
}

void UtilityMgr::suffixTest() const {
    // A count past the table logs the whole table rather than failing on the missing ones.
    const int count = std::min(test, kSuffixCount);
    std::string text;
    // The cap above keeps LevelToSuffix from throwing here; a count of zero or less logs an empty
    // line.
    for (int level = 0; level < count; ++level) text += LevelToSuffix(level) + " ";
    engine::Log::info(text);
}

engine::Object* UtilityMgr::FindDeep(engine::Object& parent, std::string_view name) {
    if (parent.name() == name) return &parent;
    // A child's whole subtree is searched before its next sibling, and the first match ends the
    // search at every level.
    for (engine::Transform* child : parent.transform().children()) {
        if (engine::Object* found = FindDeep(child->object(), name)) return found;
    }
    return nullptr;
}

int UtilityMgr::SumInt(int val1, int val2) {
    // Two ints always fit in 64 bits, so the range test sees the true sum; adding them as ints
    // would be undefined on overflow.
    const long long sum = static_cast<long long>(val1) + val2;
    if (sum > std::numeric_limits<int>::max() || sum < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(sum);
}

int64_t UtilityMgr::SumLong(int64_t val1, int64_t val2) {
    int64_t sum = 0;
    // There is no wider standard type to add in, so the builtin reports the overflow and otherwise
    // leaves the exact sum.
    if (__builtin_add_overflow(val1, val2, &sum)) return std::numeric_limits<int64_t>::max();
    return sum;
}

int UtilityMgr::RollDice(int maxValue) {
    // The upper end of range is left out, hence the + 1 that lets maxValue itself come up.
    return engine::randomOf(engine::currentRuntime()).range(1, maxValue + 1);
}

int UtilityMgr::GetWeightedIndex(const std::vector<float>& probs, int offset) {
    float total = 0;
    for (float p : probs) total += p;
    // Scaling the draw by the total means the weights need not add up to 1. With weights 1, 3, 6
    // and a draw of 0.35, r is 3.5; it is not below 1, so it drops to 2.5, which is below 3, and
    // index 1 is chosen.
    float r = engine::randomOf(engine::currentRuntime()).value() * total;
    for (std::size_t i = 0; i < probs.size(); ++i) {
        // The strict comparison passes over a weight of 0 even when r is 0.
        if (r < probs[i]) return offset + static_cast<int>(i);
        r -= probs[i];
    }
    // Only when the draw lands on the very top of the range.
    return offset + static_cast<int>(probs.size()) - 1;
}

int UtilityMgr::GetNeighborTile(int row, int clm, int originIndex, int dirType) {
    // A grid with no columns would otherwise divide by zero. The column is needed for the sideways
    // steps: with 4 columns, cell 7 is in column 3, so its right neighbour is -1 and not cell 8 of
    // the next row.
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
    // The power 1.5 makes the start slow: a quarter of the way in time, 0.25^1.5 = 0.125, so from
    // 0 to 100 the value is 12.5. Time is expected from 0 to 1 and is not clamped; a negative one
    // gives NaN.
    return (end - start) * std::pow(time, 1.5f) + start;
}

std::string UtilityMgr::CreateGUID() {
    // An identifier must not repeat between runs, so it comes from the device's entropy,
    // not from the game's seeded random source.
    static std::random_device device;
    // The standard does not allow a distribution over a character type, so it draws unsigned
    // values and the loop narrows them to bytes.
    std::uniform_int_distribution<unsigned> byte(0, 255);
    unsigned char bytes[16];
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(byte(device));
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4: random
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // the standard variant
    constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 0x0F];
    }
    return text;
}

bool UtilityMgr::CheckInternet() {
    // Calling an empty std::function throws, so it is tested first.
    return networkReachable ? networkReachable() : false;
}

void UtilityMgr::QuitApp() {
    engine::appOf(engine::currentRuntime()).quit();
}

}  // namespace lumenhall
