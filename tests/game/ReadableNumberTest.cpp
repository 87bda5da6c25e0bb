// The compact form every amount is shown in (12.30a, 1.00b), its floating-point sibling,
// and the hours-minutes-seconds strings.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/util/BigInt.h"
#include "engine/util/NumberCulture.h"
#include "game/economy/DoubleExtensions.h"
#include "game/economy/UtilityMgr.h"
#include "game/master/MstMgr.h"
#include "tests/game/EconomyScene.h"
#include "tests/support/GameWorld.h"

namespace lumenhall {
namespace {

using engine::BigInt;
using engine::NumberCulture;

// The parse result is dereferenced without a check, so callers must pass well-formed decimal text.
// A leading minus is fine, as the "-5" case relies on.
BigInt big(const std::string& digits) {
    return *BigInt::parse(digits);
}

// 10^exponent * digits / 100, e.g. (123, 5) -> 123000.
BigInt scaled(int digits, int exponent) {
    // Three digits already span 10^2, so exponent - 2 zeros are appended: (123, 5) gives "123" +
    // "000". The exponent must be at least 2, because a negative count would turn into a huge
    // size_t, and digits must have three figures for the exponent to be that of the leading one.
    return big(std::to_string(digits) + std::string(static_cast<std::size_t>(exponent - 2), '0'));
}

// Amounts are held as text because the largest example has far more digits than a built-in integer
// can take.
struct ReadableCase {
    const char* amount;
    const char* english;
    const char* german;  // the same digits with the comma as decimal separator
};

class ReadableNumber : public ::testing::TestWithParam<ReadableCase> {};

// The two checks differ in culture alone, so a failure in just one of them points at the separator
// and not at the rounding or the suffix.
TEST_P(ReadableNumber, ShowsThreeDigitsAndASuffixInEveryCulture) {
    const ReadableCase& c = GetParam();
    EXPECT_EQ(
        UtilityMgr::ToReadableString(big(c.amount), NumberCulture::fromLocaleName("en_US.UTF-8")),
        c.english);
    EXPECT_EQ(
        UtilityMgr::ToReadableString(big(c.amount), NumberCulture::fromLocaleName("de_DE.UTF-8")),
        c.german);
}

// Negative amounts show as 0, and up to 1000 the digits stay as they are. Above that the value is
// rounded to three significant digits and then padded to two decimals: 12345 is 12.345a, rounds to
// 12.3 and shows as 12.30a. A half goes up (1.235 to 1.24), and 999999 rounds to 1000a, which
// carries into the next suffix as 1.00b. The last example is 12.3 times 10^48, and p is the
// sixteenth letter.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ReadableNumber,
    ::testing::Values(
        ReadableCase{"-5", "0", "0"}, ReadableCase{"0", "0", "0"}, ReadableCase{"7", "7", "7"},
        ReadableCase{"1000", "1000", "1000"}, ReadableCase{"1001", "1.00a", "1,00a"},
        ReadableCase{"1234", "1.23a", "1,23a"}, ReadableCase{"1235", "1.24a", "1,24a"},
        ReadableCase{"12345", "12.30a", "12,30a"}, ReadableCase{"123456", "123.00a", "123,00a"},
        ReadableCase{"999999", "1.00b", "1,00b"}, ReadableCase{"2500000000", "2.50c", "2,50c"},
        ReadableCase{"12343000040005000000000000000000000000000000000000", "12.30p", "12,30p"}));

TEST(ReadableNumber, UsesTheCurrentCultureByDefault) {
    // The current culture is shared state, so it is kept here and put back at the end. The checks
    // in between are EXPECT and not ASSERT, so a mismatch still reaches the restoring line.
    const NumberCulture saved = NumberCulture::current();
    NumberCulture::setCurrent(NumberCulture::fromLocaleName("fr_FR"));
    EXPECT_EQ(UtilityMgr::ToReadableString(BigInt(12345)), "12,30a");
    NumberCulture::setCurrent(NumberCulture::fromLocaleName("ja_JP"));
    EXPECT_EQ(UtilityMgr::ToReadableString(BigInt(12345)), "12.30a");
    NumberCulture::setCurrent(saved);
}

TEST(ReadableNumber, EverySuffixMarksItsPowerOfAThousand) {
    const NumberCulture en = NumberCulture::fromLocaleName("en");
    struct Case {
        int exponent;
        const char* text;
    };
    // The level is the exponent divided by 3, and the remainder moves the decimal point. 80 is 3 *
    // 26 + 2, so it shows 123.00 with the 26th suffix, z. 999 gives level 333: less the 26 single
    // letters that is the 307th pair, 11 full rows of 26 and then the 21st letter, hence lu.
    for (const Case& c :
         {Case{78, "1.23z"}, Case{80, "123.00z"}, Case{81, "1.23aa"}, Case{156, "1.23az"},
          Case{159, "1.23ba"}, Case{999, "1.23lu"}, Case{1000, "12.30lu"}, Case{1002, "1.23lv"},
          Case{2106, "1.23zz"}, Case{2108, "123.00zz"}}) {
        EXPECT_EQ(UtilityMgr::ToReadableString(scaled(123, c.exponent), en), c.text)
            << "10^" << c.exponent;
    }
}

// Amounts of 10^1000 and more have a four-digit exponent; it is read whole, so they keep
// their suffix, and past the last one ("zz") they are written with their exponent.
TEST(ReadableNumber, PastTheLastSuffixShowsTheExponent) {
    const NumberCulture en = NumberCulture::fromLocaleName("en");
    // The largest three-digit mantissa under the last suffix; it needs no rounding, so it stays at
    // level 702.
    EXPECT_EQ(UtilityMgr::ToReadableString(scaled(999, 2108), en), "999.00zz");
    // This is 999.5zz before rounding. The half goes up to 1000zz, which is 10^2109 and would need
    // level 703, so the switch to the exponent form has to be decided after rounding.
    EXPECT_EQ(UtilityMgr::ToReadableString(big("9995" + std::string(2105, '0')), en),
              "1.00E2109");  // the carry
    EXPECT_EQ(UtilityMgr::ToReadableString(scaled(456, 2109), en), "4.56E2109");
    // The exponent form keeps two decimals and still takes its separator from the culture.
    EXPECT_EQ(UtilityMgr::ToReadableString(scaled(456, 5000), NumberCulture::fromLocaleName("de")),
              "4,56E5000");
}

// The letters count like spreadsheet columns, without a zero digit: 26 single letters, then 26 *
// 26 pairs. So 27 is aa, 53 = 26 + 26 + 1 is ba, and 702 = 26 + 676 is zz. Level 0 is the empty
// suffix of amounts without one, and 703 throws instead of wrapping round.
TEST(ReadableNumber, SuffixTableRunsFromNothingToZz) {
    EXPECT_EQ(UtilityMgr::LevelToSuffix(0), "");
    EXPECT_EQ(UtilityMgr::LevelToSuffix(1), "a");
    EXPECT_EQ(UtilityMgr::LevelToSuffix(26), "z");
    EXPECT_EQ(UtilityMgr::LevelToSuffix(27), "aa");
    EXPECT_EQ(UtilityMgr::LevelToSuffix(53), "ba");
    EXPECT_EQ(UtilityMgr::LevelToSuffix(677), "za");
    EXPECT_EQ(UtilityMgr::LevelToSuffix(702), "zz");
    EXPECT_THROW(UtilityMgr::LevelToSuffix(703), std::out_of_range);
}

TEST(ReadableNumber, SuffixTestLogsTheFirstSuffixes) {
    UtilityMgr helper;
    // Four levels are 0 to 3. Level 0 has an empty suffix, which is why the expected line opens
    // with a space before a.
    helper.test = 4;
    engine::LogCapture log;
    helper.suffixTest();
    EXPECT_TRUE(log.has(" a b c "));

    // Asked for more than there are: the whole table, ending at the last suffix.
    helper.test = UtilityMgr::kSuffixCount + 50;
    log.clear();
    EXPECT_NO_THROW(helper.suffixTest());
    // An ASSERT, because front() on an empty list would be undefined behaviour. The count is 1
    // because the capture was cleared after the first call.
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines().front().text;
    EXPECT_TRUE(line.ends_with(" zy zz ")) << line;
}

struct DoubleCase {
    double value;
    const char* english;
    const char* german;
};

class ReadableDouble : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(ReadableDouble, DropsTrailingZerosAndUsesItsOwnSuffixes) {
    const DoubleCase& c = GetParam();
    EXPECT_EQ(DoubleExtensions::ToReadableString(c.value, NumberCulture::fromLocaleName("en")),
              c.english);
    EXPECT_EQ(DoubleExtensions::ToReadableString(c.value, NumberCulture::fromLocaleName("de")),
              c.german);
}

// Below 1000 the fraction is cut off, not rounded (999.9 shows 999), and exactly 1000 has no
// suffix yet. Above it, three significant digits are kept without trailing zeros, so 1000.4 is 1k
// and not 1.00k. 112500 is exactly 112.5k and must give 113k, where rounding half to even would
// give 112k. 1.79e308 is 179 times 10^306, level 102, close to the largest finite double.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ReadableDouble,
    ::testing::Values(DoubleCase{-1.0, "0", "0"}, DoubleCase{0.0, "0", "0"},
                      DoubleCase{999.9, "999", "999"}, DoubleCase{1000.0, "1000", "1000"},
                      DoubleCase{1000.4, "1k", "1k"}, DoubleCase{12345.0, "12.3k", "12,3k"},
                      DoubleCase{123456.0, "123k", "123k"}, DoubleCase{1.5e15, "1.5A", "1,5A"},
                      DoubleCase{2.25e6, "2.25m", "2,25m"},
                      DoubleCase{112500.0, "113k", "113k"},  // half away from zero, as written
                      DoubleCase{1.79e308, "179CT", "179CT"}));

// Levels 1 to 4 are k, m, b and t, 5 to 30 are A to Z, and pairs start at 31. 307 is 276 past AA,
// and 276 = 10 * 26 + 16 gives K and Q. The table reaches well past level 102, the highest a
// finite double needs.
TEST(ReadableDouble, SuffixTableHasKmbtThenCapitals) {
    EXPECT_EQ(DoubleExtensions::LevelToSuffix(4), "t");
    EXPECT_EQ(DoubleExtensions::LevelToSuffix(5), "A");
    EXPECT_EQ(DoubleExtensions::LevelToSuffix(31), "AA");
    EXPECT_EQ(DoubleExtensions::LevelToSuffix(307), "KQ");
    EXPECT_THROW(DoubleExtensions::LevelToSuffix(308), std::out_of_range);
}

// NaN compares false with everything, so it needs its own handling to come out as "0"; infinity
// has no level to look up and gets its sign.
TEST(ReadableDouble, NotANumberShowsNothingOwned) {
    EXPECT_EQ(DoubleExtensions::ToReadableString(std::nan("")), "0");
    EXPECT_EQ(DoubleExtensions::ToReadableString(HUGE_VAL), "∞");
}

TEST(TimeString, HoursMinutesAndSecondsInEachLanguage) {
    struct Case {
        int time;
        bool withSec;
        const char* text;
    };
    // The patterns are shared static state, so they are set explicitly here instead of relying on
    // what an earlier test left.
    UtilityMgr::setTimePatterns("{0}h {1}m", "{0}h {1}m {2}s");
    // Minutes and seconds are padded to two digits and hours are not. Hours do not roll over into
    // days: 90000 / 3600 is 25.
    for (const Case& c :
         {Case{3725, true, "1h 02m 05s"}, Case{3725, false, "1h 02m"}, Case{59, true, "0h 00m 59s"},
          Case{90000, false, "25h 00m"}, Case{0, true, "0h 00m 00s"}}) {
        EXPECT_EQ(UtilityMgr::GetTimeStr(c.time, c.withSec), c.text) << c.time;
    }

    // The patterns come with each language's texts.
    testing::TempDir dir;
    testing::EconomyScene world(dir.path(), &testing::gameMaster());
    world.load();
    struct LangCase {
        LangType lang;
        const char* withSec;
        const char* withoutSec;
    };
    for (const LangCase& c : {LangCase{LangType::ja, "1時間02分05秒", "25時間00分"},
                              LangCase{LangType::en, "1h 02m 05s", "25h 00m"},
                              LangCase{LangType::zhtw, "1小時02分05秒", "25小時00分"},
                              LangCase{LangType::ko, "1시간 02분 05초", "25시간 00분"}}) {
        // SetLang replaces the patterns set by hand above, so the same GetTimeStr calls now answer
        // in the chosen language.
        world.mst().SetLang(c.lang);
        EXPECT_EQ(UtilityMgr::GetTimeStr(3725, true), c.withSec);
        EXPECT_EQ(UtilityMgr::GetTimeStr(90000, false), c.withoutSec);
    }
    world.mst().SetLang(LangType::en);
}

// ---- notations ---------------------------------------------------------------------------

// Sets a style for one test and puts the default back, since every amount shares it.
struct StyleScope {
    // Scopes must not be nested: the destructor returns to Letters and English, not to the style
    // that was in force before.
    explicit StyleScope(NotationType notation, LangType lang) {
        UtilityMgr::setNotation(notation);
        UtilityMgr::setNumberLang(lang);
    }
    ~StyleScope() {
        UtilityMgr::setNotation(NotationType::Letters);
        UtilityMgr::setNumberLang(LangType::en);
    }
};

BigInt tenTo(int exponent) {
    return big("1" + std::string(static_cast<std::size_t>(exponent), '0'));
}

TEST(Notation, EachNotationWritesEveryAmountInEachLanguage) {
    struct Case {
        BigInt amount;
        const char* letters;
        const char* scientific;
        const char* ja;
        const char* zhtw;
        const char* ko;
        const char* en;
    };
    // Native units of ja, zhtw and ko step by 10^4, so up to four digits stand before the unit:
    // 12345678 is 1234.5678 of the first unit and shows as 1235, while 10^5 keeps one decimal.
    // Their last unit is 10^68, which still covers 10^71; from 10^72 the scientific form takes
    // over. English native names step by 10^3 and end with Ce at 10^303, so 10^306 falls back the
    // same way.
    const Case cases[] = {
        {0, "0", "0", "0", "0", "0", "0"},
        {999, "999", "999", "999", "999", "999", "999"},
        {1000, "1000", "1000", "1000", "1000", "1000", "1000"},
        {1001, "1.00a", "1.00e3", "1001", "1001", "1001", "1.00K"},
        {9999, "10.00a", "1.00e4", "9999", "9999", "9999", "10.00K"},
        {tenTo(4), "10.00a", "1.00e4", "1.00万", "1.00萬", "1.00만", "10.00K"},
        {tenTo(5), "100.00a", "1.00e5", "10.0万", "10.0萬", "10.0만", "100.00K"},
        {tenTo(6), "1.00b", "1.00e6", "100万", "100萬", "100만", "1.00M"},
        {tenTo(7), "10.00b", "1.00e7", "1000万", "1000萬", "1000만", "10.00M"},
        {12345678, "12.30b", "1.23e7", "1235万", "1235萬", "1235만", "12.30M"},
        {123456789, "123.00b", "1.23e8", "1.23億", "1.23億", "1.23억", "123.00M"},
        {tenTo(9), "1.00c", "1.00e9", "10.0億", "10.0億", "10.0억", "1.00B"},
        {tenTo(12), "1.00d", "1.00e12", "1.00兆", "1.00兆", "1.00조", "1.00T"},
        {tenTo(16), "10.00e", "1.00e16", "1.00京", "1.00京", "1.00경", "10.00Qa"},
        {tenTo(30), "1.00j", "1.00e30", "100穣", "100穰", "100양", "1.00No"},
        {tenTo(68), "100.00v", "1.00e68", "1.00無量大数", "1.00無量大數", "1.00무량대수",
         "100.00UVg"},
        {tenTo(71), "100.00w", "1.00e71", "1000無量大数", "1000無量大數", "1000무량대수",
         "100.00DVg"},
        {tenTo(72), "1.00x", "1.00e72", "1.00e72", "1.00e72", "1.00e72", "1.00TVg"},
        {tenTo(100), "10.00ag", "1.00e100", "1.00e100", "1.00e100", "1.00e100", "10.00DTg"},
        {tenTo(300), "1.00cv", "1.00e300", "1.00e300", "1.00e300", "1.00e300", "1.00NoNog"},
        {tenTo(303), "1.00cw", "1.00e303", "1.00e303", "1.00e303", "1.00e303", "1.00Ce"},
        {tenTo(306), "1.00cx", "1.00e306", "1.00e306", "1.00e306", "1.00e306", "1.00e306"},
    };
    const NumberCulture invariant = NumberCulture::invariant();
    for (const Case& c : cases) {
        const std::pair<LangType, const char*> natives[] = {{LangType::ja, c.ja},
                                                            {LangType::zhtw, c.zhtw},
                                                            {LangType::ko, c.ko},
                                                            {LangType::en, c.en}};
        // Letters and scientific are checked again under each language, which shows that the
        // language affects the native notation alone.
        for (const auto& [lang, native] : natives) {
            const auto shown = [&](NotationType notation) {
                // The style is passed explicitly, so the shared one stays untouched and this test
                // needs no StyleScope.
                return UtilityMgr::ToReadableString(c.amount, invariant, {notation, lang});
            };
            EXPECT_EQ(shown(NotationType::Letters), c.letters) << c.amount;
            EXPECT_EQ(shown(NotationType::Scientific), c.scientific) << c.amount;
            EXPECT_EQ(shown(NotationType::Native), native)
                << c.amount << " in language " << static_cast<int>(lang);
        }
    }
}

TEST(Notation, TheChosenStyleReachesEveryDefaultFormatWithTheCulturesSeparator) {
    const StyleScope korean(NotationType::Native, LangType::ko);
    EXPECT_EQ(
        UtilityMgr::ToReadableString(BigInt(123456789), NumberCulture::fromLocaleName("de-DE"),
                                     UtilityMgr::numberStyle()),
        "1,23억");
    // Changes the notation under the same scope, whose destructor still resets both settings. The
    // next call passes no style, so it takes the shared one.
    UtilityMgr::setNotation(NotationType::Scientific);
    EXPECT_EQ(UtilityMgr::ToReadableString(BigInt(-5)), "0");
}

}  // namespace
}  // namespace lumenhall
