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

namespace lumenhall {
namespace {

using engine::BigInt;
using engine::NumberCulture;

BigInt big(const std::string& digits) {
    return *BigInt::parse(digits);
}

// 10^exponent * digits / 100, e.g. (123, 5) -> 123000.
BigInt scaled(int digits, int exponent) {
    return big(std::to_string(digits) + std::string(static_cast<std::size_t>(exponent - 2), '0'));
}

struct ReadableCase {
    const char* amount;
    const char* english;
    const char* german;  // the same digits with the comma as decimal separator
};

class ReadableNumber : public ::testing::TestWithParam<ReadableCase> {};

TEST_P(ReadableNumber, ShowsThreeDigitsAndASuffixInEveryCulture) {
    const ReadableCase& c = GetParam();
    EXPECT_EQ(
        UtilityMgr::ToReadableString(big(c.amount), NumberCulture::fromLocaleName("en_US.UTF-8")),
        c.english);
    EXPECT_EQ(
        UtilityMgr::ToReadableString(big(c.amount), NumberCulture::fromLocaleName("de_DE.UTF-8")),
        c.german);
}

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
    EXPECT_EQ(UtilityMgr::ToReadableString(scaled(999, 2108), en), "999.00zz");
    EXPECT_EQ(UtilityMgr::ToReadableString(big("9995" + std::string(2105, '0')), en),
              "1.00E2109");  // the carry
    EXPECT_EQ(UtilityMgr::ToReadableString(scaled(456, 2109), en), "4.56E2109");
    EXPECT_EQ(UtilityMgr::ToReadableString(scaled(456, 5000), NumberCulture::fromLocaleName("de")),
              "4,56E5000");
}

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
    helper.test = 4;
    engine::LogCapture log;
    helper.suffixTest();
    EXPECT_TRUE(log.has(" a b c "));

    // Asked for more than there are: the whole table, ending at the last suffix.
    helper.test = UtilityMgr::kSuffixCount + 50;
    log.clear();
    EXPECT_NO_THROW(helper.suffixTest());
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

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ReadableDouble,
    ::testing::Values(DoubleCase{-1.0, "0", "0"}, DoubleCase{0.0, "0", "0"},
                      DoubleCase{999.9, "999", "999"}, DoubleCase{1000.0, "1000", "1000"},
                      DoubleCase{1000.4, "1k", "1k"}, DoubleCase{12345.0, "12.3k", "12,3k"},
                      DoubleCase{123456.0, "123k", "123k"}, DoubleCase{1.5e15, "1.5A", "1,5A"},
                      DoubleCase{2.25e6, "2.25m", "2,25m"},
                      DoubleCase{112500.0, "113k", "113k"},  // half away from zero, as written
                      DoubleCase{1.79e308, "179CT", "179CT"}));

TEST(ReadableDouble, SuffixTableHasKmbtThenCapitals) {
    EXPECT_EQ(DoubleExtensions::LevelToSuffix(4), "t");
    EXPECT_EQ(DoubleExtensions::LevelToSuffix(5), "A");
    EXPECT_EQ(DoubleExtensions::LevelToSuffix(31), "AA");
    EXPECT_EQ(DoubleExtensions::LevelToSuffix(307), "KQ");
    EXPECT_THROW(DoubleExtensions::LevelToSuffix(308), std::out_of_range);
}

TEST(ReadableDouble, NotANumberShowsNothingOwned) {
    EXPECT_EQ(DoubleExtensions::ToReadableString(std::nan("")), "0");
    EXPECT_EQ(DoubleExtensions::ToReadableString(HUGE_VAL), "∞");
}

TEST(TimeString, HoursMinutesAndSeconds) {
    struct Case {
        int time;
        bool withSec;
        const char* text;
    };
    for (const Case& c :
         {Case{3725, true, "1h 02m 05s"}, Case{3725, false, "1h 02m"}, Case{59, true, "0h 00m 59s"},
          Case{90000, false, "25h 00m"}, Case{0, true, "0h 00m 00s"}}) {
        EXPECT_EQ(UtilityMgr::GetTimeStr(c.time, c.withSec), c.text) << c.time;
    }
}

}  // namespace
}  // namespace lumenhall
