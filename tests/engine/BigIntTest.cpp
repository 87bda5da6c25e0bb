/*
 * Pins down the arithmetic, conversions, parsing and formatting of an arbitrary-size integer,
 * mostly through tables of inputs with expected text. Tables pass their inputs through one parsing
 * helper and compare decimal strings, so a broken parser or toString() can make many unrelated
 * tests fail. Values sit on the edges where results change: carries past 64 bits, rounding ties,
 * range limits and digit counts that grow. The three-digit scientific format gets the heaviest
 * cover, checked against a separate reference that rounds the decimal text itself.
 */
#include "engine/util/BigInt.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

using engine::BigInt;
using engine::NumberCulture;

namespace {

// Turns a rejected literal into an exception that quotes it, so a mistyped table entry fails with
// its own text instead of reading an empty optional.
BigInt big(std::string_view text) {
    std::optional<BigInt> value = BigInt::parse(text);
    if (!value) throw std::invalid_argument("bad test number " + std::string(text));
    return *value;
}

// Multiplies up from 1, so exponent 0 gives 1. It needs no parser, and lets tests reach values of
// a thousand digits and more without writing them out.
BigInt powerOfTen(int exponent) {
    BigInt result = 1;
    for (int i = 0; i < exponent; ++i) result *= 10;
    return result;
}

// Built from a locale name with an encoding suffix; the tests show it groups with a dot and uses a
// comma before decimals.
NumberCulture german() {
    return NumberCulture::fromLocaleName("de_DE.UTF-8");
}

}  // namespace

TEST(BigInt, ArithmeticMatchesExactIntegerResults) {
    struct Case {
        const char* lhs;
        char op;
        const char* rhs;
        const char* expected;
    };
    // Besides small sums, the table covers a carry out of 64 bits (2^64 - 1 plus 1), a borrow
    // through a run of zeros (10^20 - 1), and a large product divided back into its factor.
    // Division truncates toward zero, so -7 / 2 is -3 and not -4, and -1 / 3 gives a plain 0
    // without a minus sign.
    const Case cases[] = {
        {"2", '+', "3", "5"},
        {"-2", '+', "3", "1"},
        {"18446744073709551615", '+', "1", "18446744073709551616"},
        {"5", '-', "8", "-3"},
        {"100000000000000000000", '-', "1", "99999999999999999999"},
        {"-4", '*', "6", "-24"},
        {"123456789012345678901234567890", '*', "987654321098765432109876543210",
         "121932631137021795226185032733622923332237463801111263526900"},
        {"7", '/', "2", "3"},
        {"-7", '/', "2", "-3"},
        {"7", '/', "-2", "-3"},
        {"-7", '/', "-2", "3"},
        {"1", '/', "3", "0"},
        {"-1", '/', "3", "0"},
        {"121932631137021795226185032733622923332237463801111263526900", '/',
         "987654321098765432109876543210", "123456789012345678901234567890"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lhs) + " " + c.op + " " + c.rhs);
        const BigInt lhs = big(c.lhs);
        const BigInt rhs = big(c.rhs);
        BigInt result;
        // A separate copy of lhs, so the compound operator is worked out on its own and then
        // compared with the binary one.
        BigInt compound = lhs;
        switch (c.op) {
            case '+':
                result = lhs + rhs;
                compound += rhs;
                break;
            case '-':
                result = lhs - rhs;
                compound -= rhs;
                break;
            case '*':
                result = lhs * rhs;
                compound *= rhs;
                break;
            case '/':
                result = lhs / rhs;
                compound /= rhs;
                break;
        }
        EXPECT_EQ(result.toString(), c.expected);
        EXPECT_EQ(compound, result);
    }
}

TEST(BigInt, MixesWithBuiltinIntegersAndNegates) {
    BigInt money = 10;
    money += 5;
    // Builtin integers convert on either side of an operator: (10 + 5) * 2 - 1 = 29.
    money = money * 2 - 1;
    EXPECT_EQ(money, 29);
    EXPECT_EQ(3 + money, 32);
    EXPECT_EQ(-money, -29);
    // Zero has no negative form; negating it must still compare equal to 0.
    EXPECT_EQ(-BigInt(), 0);
    // The magnitude of this value, 2^63, does not fit in a signed 64-bit integer, so a constructor
    // that simply negated it would overflow.
    EXPECT_EQ(BigInt(std::numeric_limits<std::int64_t>::min()).toString(), "-9223372036854775808");
    EXPECT_EQ(BigInt(std::numeric_limits<std::uint64_t>::max()).toString(), "18446744073709551615");
}

TEST(BigInt, DivisionByZeroThrowsWithAClearMessage) {
    BigInt value = 5;
    try {
        value /= 0;
        // Reached only when the division did not throw; it fails the test and leaves the function.
        FAIL() << "no exception";
    } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(), "BigInt division by zero");
    }
    // The failed compound division must leave its left operand as it was.
    EXPECT_EQ(value, 5);
    EXPECT_THROW(BigInt(1) / BigInt(), std::domain_error);
}

TEST(BigInt, ComparesWithBigIntsAndEveryBuiltinInteger) {
    const BigInt minusOne = -1;
    const BigInt huge = big("100000000000000000000");
    EXPECT_LT(minusOne, 0);
    EXPECT_LT(minusOne, 0u);  // no unsigned wrap-around: -1 is below every unsigned value
    EXPECT_GT(0, minusOne);
    // 10^20 lies above both 64-bit maxima and its negation below the signed minimum, so these
    // comparisons cannot be done by narrowing the big value to a builtin type.
    EXPECT_GT(huge, std::numeric_limits<std::uint64_t>::max());
    EXPECT_GT(huge, std::numeric_limits<std::int64_t>::max());
    EXPECT_LT(-huge, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(big("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_NE(huge, huge + 1);
    EXPECT_LT(huge, huge + 1);
    // The three-way result is a strong ordering, so values that compare equal are interchangeable.
    EXPECT_EQ(huge <=> huge, std::strong_ordering::equal);
    EXPECT_EQ(BigInt(1000) <=> 999, std::strong_ordering::greater);
}

TEST(BigInt, ParsesOnlyAnOptionalMinusAndDigits) {
    struct Case {
        const char* text;
        const char* expected;  // nullptr: rejected
    };
    // Accepted text is normalised: -0 becomes 0 and leading zeros are dropped. The rejected rows
    // cover an empty string, a lone or misplaced sign, a plus, spaces, separators, decimals,
    // exponents and a hex prefix.
    const Case cases[] = {
        {"0", "0"},
        {"-0", "0"},
        {"007", "7"},
        {"-42", "-42"},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
        {"", nullptr},
        {"-", nullptr},
        {"+5", nullptr},
        {" 5", nullptr},
        {"5 ", nullptr},
        {"1 000", nullptr},
        {"1,000", nullptr},
        {"1.5", nullptr},
        {"1e3", nullptr},
        {"0x10", nullptr},
        {"--5", nullptr},
        {"5-", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const std::optional<BigInt> parsed = BigInt::parse(c.text);
        if (c.expected == nullptr) {
            EXPECT_FALSE(parsed.has_value());
        } else {
            // ASSERT, because the next line dereferences the optional.
            ASSERT_TRUE(parsed.has_value());
            EXPECT_EQ(parsed->toString(), c.expected);
        }
    }
    // An embedded NUL must not cut the text short and leave the digits before it accepted.
    std::string withNul = "12";
    // Appended as a char because the table's const char* entries end at their first NUL and could
    // not hold this input. The text is 12, NUL, 3: four characters, all of which the parser must
    // look at.
    withNul += '\0';
    withNul += "3";
    EXPECT_FALSE(BigInt::parse(withNul).has_value());
}

TEST(BigInt, DoubleConstructionTruncatesTowardZero) {
    struct Case {
        double value;
        const char* expected;
    };
    // Truncation drops the fraction on both sides of zero, so 2.9 gives 2 and -2.9 gives -2, and
    // -0.999 becomes plain 0. The last row spells out the exact integer held by the double nearest
    // to 1e300, which is why its digits are not a 1 followed by zeros.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {0.999, "0"},
        {-0.999, "0"},
        {2.9, "2"},
        {-2.9, "-2"},
        {1e15 + 0.5, "1000000000000000"},
        {9007199254740992.0, "9007199254740992"},
        {1e300,
         "10000000000000000525047602552044202487044685811081591549158541155118024579889081957863713"
         "75080447864043704443832883878176942523235360430575644792184786706982848387200926575803737"
         "83023379478809005936895323497079994508111903896764088007465274278014249457925878882005684"
         "2838115669472196386865459400540160"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(BigInt(c.value).toString(), c.expected);
    }
}

TEST(BigInt, DoubleConstructionRejectsNanAndInfinity) {
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        SCOPED_TRACE(bad);
        // The braces matter: BigInt(bad); as a statement would declare a new variable named bad,
        // and nothing would be converted or thrown.
        EXPECT_THROW(BigInt{bad}, std::domain_error);
    }
}

TEST(BigInt, IntConversionsSaturateAtTheTargetRange) {
    EXPECT_EQ(BigInt(-123).toInt(), -123);
    EXPECT_TRUE(BigInt(INT_MAX).fitsInt());
    // The addition is done on a BigInt. Adding 1 to INT_MAX as plain ints would overflow before
    // the conversion was reached.
    EXPECT_FALSE((BigInt(INT_MAX) + 1).fitsInt());
    EXPECT_EQ((BigInt(INT_MAX) + 1).toInt(), INT_MAX);
    EXPECT_EQ((BigInt(INT_MIN) - 1).toInt(), INT_MIN);
    // Far outside the range the result still clamps by sign, rather than keeping the low bits.
    EXPECT_EQ(big("-100000000000000000000").toInt(), INT_MIN);

    const std::int64_t min64 = std::numeric_limits<std::int64_t>::min();
    const std::int64_t max64 = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(BigInt(min64).toInt64(), min64);
    EXPECT_EQ(BigInt(max64).toInt64(), max64);
    // Needs more than 32 bits but fits in 64, so it must come back unchanged.
    EXPECT_EQ(BigInt(-5000000000LL).toInt64(), -5000000000LL);
    EXPECT_TRUE(BigInt(min64).fitsInt64());
    EXPECT_FALSE((BigInt(max64) + 1).fitsInt64());
    EXPECT_EQ((BigInt(max64) + 1).toInt64(), max64);
    EXPECT_EQ((BigInt(min64) - 1).toInt64(), min64);
}

TEST(BigInt, DoubleConversionRoundsToNearestAndOverflowsOnlyPastTheRange) {
    struct Case {
        const char* value;
        double expected;
    };
    // Doubles near 2^100 are 2^48 apart. The row 2^100 + 2^47 is therefore a tie and goes to the
    // even neighbour, 2^100, while one more unit tips it up to 2^100 + 2^48. So even the lowest
    // bit of a long number must influence rounding. The same rule decides the top end: just under
    // half a step above DBL_MAX rounds back to it, and exactly half a step overflows to infinity.
    const Case cases[] = {
        {"0", 0.0},
        {"-12345", -12345.0},
        {"9007199254740993", 9007199254740992.0},                   // 2^53 + 1: tie, to even
        {"9007199254740995", 9007199254740996.0},                   // 2^53 + 3: tie, to even (up)
        {"1267650600228229542234191560704", std::ldexp(1.0, 100)},  // 2^100 + half ulp: even
        {"1267650600228229542234191560705", std::ldexp(1.0, 100) + std::ldexp(1.0, 48)},
        {"-1267650600228229542234191560705", -(std::ldexp(1.0, 100) + std::ldexp(1.0, 48))},
        // DBL_MAX exactly, and DBL_MAX plus just under / exactly half an ulp.
        {"17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955"
         "86327668781715404589535143824642343213268894641827684675467035375169860499105765512820762"
         "45490090389328944075868508455133942304583236903222948165808559332123348274797826204144723"
         "168738177180919299881250404026184124858368",
         DBL_MAX},
        {"17976931348623158079372897140530341507993413271003782693617377898044496829276475094664901"
         "79775872070963302864166928879109465555478519404026306574886715058206819089020007083836762"
         "73854845817711531764475730270069855571366959622842914819860834936475292719074168444365510"
         "704342711559699508093042880177904174497791",
         DBL_MAX},
        {"17976931348623158079372897140530341507993413271003782693617377898044496829276475094664901"
         "79775872070963302864166928879109465555478519404026306574886715058206819089020007083836762"
         "73854845817711531764475730270069855571366959622842914819860834936475292719074168444365510"
         "704342711559699508093042880177904174497792",
         HUGE_VAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(big(c.value).toDouble(), c.expected);
    }
    // Converting a double to BigInt and back is lossless, because the integer holds its exact
    // value.
    EXPECT_EQ(BigInt(1e300).toDouble(), 1e300);
    // 10^400 is beyond the double range, so the result is an infinity carrying the number's sign.
    EXPECT_EQ(powerOfTen(400).toDouble(), HUGE_VAL);
    EXPECT_EQ((-powerOfTen(400)).toDouble(), -HUGE_VAL);
}

TEST(BigInt, GroupedFormatUsesTheCultureSeparator) {
    struct Case {
        const char* value;
        const char* english;
        const char* german;
        const char* french;  // narrow no-break space between groups
    };
    // Separators go between groups of three counted from the right. The sign is not a digit, so
    // -999 gets none and -1234 gets one.
    const Case cases[] = {
        {"0", "0", "0", "0"},
        {"999", "999", "999", "999"},
        {"1000", "1,000", "1.000", "1\u202F000"},
        {"12000", "12,000", "12.000", "12\u202F000"},
        {"-1234", "-1,234", "-1.234", "-1\u202F234"},
        {"-999", "-999", "-999", "-999"},
        {"100000", "100,000", "100.000", "100\u202F000"},
        {"1234567890", "1,234,567,890", "1.234.567.890", "1\u202F234\u202F567\u202F890"},
    };
    const NumberCulture english = NumberCulture::fromLocaleName("en_US.UTF-8");
    // A name without an encoding suffix is accepted too.
    const NumberCulture french = NumberCulture::fromLocaleName("fr_FR");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const BigInt value = big(c.value);
        EXPECT_EQ(value.toGroupedString(english), c.english);
        EXPECT_EQ(value.toGroupedString(german()), c.german);
        // Goes through the N0 pattern instead of toGroupedString(), so both entry points are held
        // to the same table.
        EXPECT_EQ(value.format("N0", french), c.french);
    }
}

TEST(BigInt, ScientificFormatKeepsThreeDigitsRoundedHalfAwayFromZero) {
    struct Case {
        BigInt value;
        const char* expected;
    };
    // Three significant digits are kept and the fourth decides: 1234 gives 1.23 and 1235 gives
    // 1.24. Rounding happens once, so 999499 stays at 9.99E005 even though rounding it digit by
    // digit would climb to 1.00E006. When 999 rounds up, the digits become 1.00 and the exponent
    // grows, as in 9995 to 1.00E004. Negative values round by magnitude. The exponent is padded to
    // three digits and widens past 999.
    const Case cases[] = {
        {0, "0.00E000"},
        {1, "1.00E000"},
        {-1, "-1.00E000"},
        {7, "7.00E000"},
        {12, "1.20E001"},
        {995, "9.95E002"},
        {999, "9.99E002"},
        {1000, "1.00E003"},
        {1001, "1.00E003"},
        {1234, "1.23E003"},
        {1235, "1.24E003"},
        {9994, "9.99E003"},
        {9995, "1.00E004"},
        {12345, "1.23E004"},
        {99999, "1.00E005"},
        {100000, "1.00E005"},
        {-123456, "-1.23E005"},
        {-99950, "-1.00E005"},
        {999499, "9.99E005"},
        {999500, "1.00E006"},
        {999999, "1.00E006"},
        {123456789, "1.23E008"},
        {big("12343000040005000000000000000000000000000000000000"), "1.23E049"},
        {powerOfTen(30) - 1, "1.00E030"},
        {powerOfTen(30), "1.00E030"},
        {powerOfTen(30) * 9994 + powerOfTen(30) - 1, "9.99E033"},
        {powerOfTen(999) * 9 + powerOfTen(999) - 1, "1.00E1000"},
        {powerOfTen(1000), "1.00E1000"},
        {-powerOfTen(1000), "-1.00E1000"},
        {powerOfTen(1230) * 12345, "1.23E1234"},
        {powerOfTen(1231) * 9995, "1.00E1235"},
    };
    for (const Case& c : cases) {
        // Some values have over a thousand digits; 40 characters are enough to tell which row
        // failed.
        SCOPED_TRACE(c.value.toString().substr(0, 40));
        EXPECT_EQ(c.value.toScientific3(), c.expected);
        EXPECT_EQ(c.value.format("0.00E000", NumberCulture::invariant()), c.expected);
    }
}

TEST(BigInt, ScientificPartsAndCultureSeparator) {
    // The parts are the sign, the three kept digits as a whole number, and the exponent. Here
    // 999999 rounds up to 100 with exponent 6, and so stands for 1.00E006. Zero is the one case
    // whose digits are not between 100 and 999.
    EXPECT_EQ(BigInt(-999999).scientific3(), (BigInt::Scientific{true, 100, 6}));
    EXPECT_EQ(BigInt(0).scientific3(), (BigInt::Scientific{false, 0, 0}));
    EXPECT_EQ(powerOfTen(2000).scientific3(), (BigInt::Scientific{false, 100, 2000}));
    EXPECT_EQ(BigInt(123456789).toScientific3(german()), "1,23E008");
    EXPECT_EQ(BigInt(-5).format("0.00E000", german()), "-5,00E000");
}

// Against a plain reference: round the full decimal text by hand. Many lengths, so every
// case where the digit estimate is one too high is met.
TEST(BigInt, ScientificFormatAgreesWithRoundingTheFullDecimalText) {
    // A fixed seed makes the same 2400 numbers come up on each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    for (int length = 1; length <= 120; ++length) {
        for (int sample = 0; sample < 20; ++sample) {
            // The first digit is 1 to 9, because a leading zero would make the text longer than
            // the number it stands for.
            std::string digits(1, static_cast<char>('1' + random() % 9));
            for (int i = 1; i < length; ++i) {
                // Runs of nines and a 4/5 at the rounding place are where carries go wrong.
                const int pick = static_cast<int>(random() % 12);
                // Picks 10 and 11 add extra nines, or extra fives at index 3, the digit that
                // decides the rounding. This raises the share of nines elsewhere from one in ten
                // to one in four.
                digits += pick >= 10 ? (i == 3 ? '5' : '9') : static_cast<char>('0' + pick);
            }
            // Padding gives even a one-digit number a fourth digit to read: 7 becomes 7000, so 700
            // is kept with exponent 0, or 7.00E000.
            std::string padded = digits + "000";
            // Looking at the fourth digit alone is exact: a 5 there means half or more whatever
            // follows, and a 4 means less than half.
            int kept = std::stoi(padded.substr(0, 3)) + (padded[3] >= '5' ? 1 : 0);
            int exponent = length - 1;
            // For 9995, 999 + 1 gives 1000, which is rewritten as 100 with exponent 4.
            if (kept == 1000) kept = 100, ++exponent;
            std::string exponentText = std::to_string(exponent);
            // Pads with zeros to three digits, so 7 becomes 007. The size test keeps the unsigned
            // subtraction from wrapping when the text is already longer.
            exponentText.insert(0, exponentText.size() < 3 ? 3 - exponentText.size() : 0, '0');
            const std::string kept3 = std::to_string(kept);
            const std::string expected =
                kept3.substr(0, 1) + "." + kept3.substr(1) + "E" + exponentText;

            SCOPED_TRACE(digits);
            ASSERT_EQ(big(digits).toScientific3(), expected);
        }
    }
}

TEST(BigInt, FormatAcceptsOnlyTheTwoPatternsAndDefaultsToTheCurrentCulture) {
    // Patterns must match exactly; even a lowercase e is refused.
    EXPECT_THROW(BigInt(1).format("N2"), std::invalid_argument);
    EXPECT_THROW(BigInt(1).format(""), std::invalid_argument);
    EXPECT_THROW(BigInt(1).format("0.00e000", NumberCulture::invariant()), std::invalid_argument);

    // Takes a copy, because the next line replaces the current culture that format() falls back
    // on.
    const NumberCulture saved = NumberCulture::current();
    NumberCulture::setCurrent(german());
    EXPECT_EQ(BigInt(1234567).format("N0"), "1.234.567");
    EXPECT_EQ(BigInt(1234567).format("0.00E000"), "1,23E006");
    // Put the old culture back for later tests. The checks above use EXPECT rather than ASSERT, so
    // a failed one still reaches this line.
    NumberCulture::setCurrent(saved);
}

TEST(BigInt, HashesEqualValuesAlikeAndPrintsAsDecimal) {
    const BigInt twoTo64 = big("18446744073709551616");
    // The right-hand value comes from a multiplication instead of the parser, so equal numbers
    // must hash alike however they were made.
    EXPECT_EQ(std::hash<BigInt>{}(twoTo64), std::hash<BigInt>{}(BigInt(1) * twoTo64));
    const std::unordered_set<BigInt> values{0, 1, -1, twoTo64, -twoTo64, twoTo64 + 1, 1};
    // Seven initialisers but six distinct values, since 1 is listed twice.
    EXPECT_EQ(values.size(), 6u);
    EXPECT_EQ(values.count(big("18446744073709551617")), 1u);

    std::ostringstream out;
    out << big("-98765432109876543210");
    EXPECT_EQ(out.str(), "-98765432109876543210");
}

// Long amounts, whose leading digits are read from their top bits: at and around every place
// where the digits or the exponent change, the answer is still that of the exact text.
TEST(BigInt, ScientificFormatOfLongAmountsHoldsAtEveryEdge) {
    // Works on the decimal text alone, so it shares no digit logic with the code under test. For
    // 9995 and sixteen zeros it keeps 999 + 1 = 1000, rewrites that as 100, and raises the
    // exponent from 19 to 20.
    const auto expectedOf = [](const std::string& digits) {
        std::string padded = digits + "000";
        int kept = std::stoi(padded.substr(0, 3)) + (padded[3] >= '5' ? 1 : 0);
        std::size_t exponent = digits.size() - 1;
        if (kept == 1000) kept = 100, ++exponent;
        std::string exponentText = std::to_string(exponent);
        exponentText.insert(0, exponentText.size() < 3 ? 3 - exponentText.size() : 0, '0');
        const std::string kept3 = std::to_string(kept);
        return kept3.substr(0, 1) + "." + kept3.substr(1) + "E" + exponentText;
    };
    std::vector<std::string> amounts;
    for (std::size_t length : {20, 21, 40, 155, 300, 301, 302, 700, 2110}) {
        // The shortest length is 20, so at least 16 digits follow the lead and rest - 1 below
        // cannot wrap.
        const std::size_t rest = length - 4;
        // The leads sit beside rounding changes. 1235 followed by zeros is an exact half and goes
        // up, while 1234 followed by nines is just short of it and stays at 1.23. Leads 9995 and
        // 9999 also carry into the exponent.
        for (const char* lead : {"1234", "1235", "9994", "9995", "9999", "1000", "4445"}) {
            amounts.push_back(lead + std::string(rest, '0'));            // exactly on an edge
            amounts.push_back(lead + std::string(rest, '9'));            // a hair below the next
            amounts.push_back(lead + std::string(rest - 1, '0') + "1");  // a hair above
        }
        // All nines round up to the next power of ten, and the 1 with zeros is such a power
        // itself, so the pair brackets a change in digit count.
        amounts.push_back(std::string(length, '9'));
        amounts.push_back("1" + std::string(length - 1, '0'));
    }
    std::mt19937 random(7);
    // Adds 62 random amounts at spaced lengths, to meet values that are not built around an edge.
    for (std::size_t length = 121; length <= 2400; length += 37) {
        std::string digits(1, static_cast<char>('1' + random() % 9));
        while (digits.size() < length) digits += static_cast<char>('0' + random() % 10);
        amounts.push_back(digits);
    }
    for (const std::string& digits : amounts) {
        // Shows the first digits and the length, as the full text can run to 2400 digits.
        SCOPED_TRACE(digits.substr(0, 30) + "... (" + std::to_string(digits.size()) + " digits)");
        ASSERT_EQ(big(digits).toScientific3(), expectedOf(digits));
        // The negated amount must give the same digits behind a minus, which confirms that halves
        // move away from zero and not upward.
        ASSERT_EQ((-big(digits)).toScientific3(), "-" + expectedOf(digits));
    }
}
