#include "engine/util/NumberCulture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using engine::NumberCulture;

TEST(NumberCulture, KnowsTheSeparatorsOfTheGameLanguagesAndFallsBackToInvariant) {
    struct Case {
        const char* locale;
        NumberCulture expected;
    };
    const Case cases[] = {
        {"en_US.UTF-8", {"en-US", ",", "."}},
        {"ja_JP", {"ja-JP", ",", "."}},
        {"zh_TW.UTF-8", {"zh-TW", ",", "."}},
        {"ko_KR.euckr", {"ko-KR", ",", "."}},
        {"de_DE", {"de-DE", ".", ","}},
        {"de_DE.UTF-8@euro", {"de-DE", ".", ","}},
        {"fr_FR", {"fr-FR", "\u202F", ","}},
        {"fr-ca", {"fr-CA", "\u202F", ","}},
        {"de", {"de", ".", ","}},
        {"xx_YY.UTF-8", {"xx-YY", ",", "."}},
        {"C", NumberCulture::invariant()},
        {"C.UTF-8", NumberCulture::invariant()},
        {"POSIX", NumberCulture::invariant()},
        {"", NumberCulture::invariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(NumberCulture::fromLocaleName(c.locale), c.expected);
    }
    EXPECT_EQ(NumberCulture::invariant(), (NumberCulture{"", ",", "."}));
}

TEST(NumberCulture, GroupsDigitsInThrees) {
    const NumberCulture french = NumberCulture::fromLocaleName("fr_FR");
    EXPECT_EQ(french.groupDigits("1234567"), "1\u202F234\u202F567");
    EXPECT_EQ(french.groupDigits("-123456"), "-123\u202F456");
    EXPECT_EQ(french.groupDigits("12"), "12");
    EXPECT_EQ(french.groupDigits(""), "");
}

// Saves and restores the locale variables the lookup reads.
class NumberCultureEnvironment : public ::testing::Test {
protected:
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_NUMERIC", "LANG"};

    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            const char* value = std::getenv(kVariables[i]);
            saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(kVariables[i]);
        }
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i) {
            if (saved_[i]) {
                setenv(kVariables[i], saved_[i]->c_str(), 1);
            } else {
                unsetenv(kVariables[i]);
            }
        }
    }

    std::optional<std::string> saved_[3];
};

TEST_F(NumberCultureEnvironment, ReadsLcAllThenLcNumericThenLang) {
    EXPECT_EQ(NumberCulture::fromEnvironment(), NumberCulture::invariant());

    setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_EQ(NumberCulture::fromEnvironment().name, "ja-JP");

    setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
    EXPECT_EQ(NumberCulture::fromEnvironment().name, "de-DE");

    setenv("LC_ALL", "", 1);  // set but empty: does not count
    EXPECT_EQ(NumberCulture::fromEnvironment().name, "de-DE");

    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    EXPECT_EQ(NumberCulture::fromEnvironment().name, "fr-FR");
}

TEST(NumberCulture, CurrentIsInvariantUntilSetAndKeepsWhatIsSet) {
    const NumberCulture saved = NumberCulture::current();
    const NumberCulture& current = NumberCulture::current();
    NumberCulture::setCurrent(NumberCulture::fromLocaleName("de_DE"));
    EXPECT_EQ(current.decimalSeparator, ",");
    NumberCulture::setCurrent(saved);
    EXPECT_EQ(current, saved);
}
