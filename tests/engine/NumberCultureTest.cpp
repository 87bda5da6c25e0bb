/*
 * Checks how a locale name turns into a culture name with its group and decimal separators, how
 * digits are grouped with them, and which environment variable supplies the name. The environment
 * and the current culture are shared by the whole process, so the tests that change them save the
 * old state first and restore it afterwards.
 */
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
    // The name is normalised before the lookup: an encoding after "." and a modifier after "@" are
    // cut, "_" becomes "-" and the region is upper-cased, so "de_DE.UTF-8@euro" gives "de-DE" and
    // "fr-ca" gives "fr-CA". An unknown language keeps its normalised name but takes the invariant
    // separators, as "xx-YY" shows.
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
        // Comma decimals with point groups
        {"da_DK.UTF-8", {"da-DK", ".", ","}},
        {"tr_TR", {"tr-TR", ".", ","}},
        {"id_ID", {"id-ID", ".", ","}},
        {"vi_VN", {"vi-VN", ".", ","}},
        {"el_GR", {"el-GR", ".", ","}},
        {"ro_RO", {"ro-RO", ".", ","}},
        {"pt_BR.UTF-8", {"pt-BR", ".", ","}},
        {"es_ES", {"es-ES", ".", ","}},
        // Comma decimals with no-break-space groups
        {"sv_SE.UTF-8", {"sv-SE", "\u00A0", ","}},
        {"fi_FI", {"fi-FI", "\u00A0", ","}},
        {"nb_NO", {"nb-NO", "\u00A0", ","}},
        {"no_NO", {"no-NO", "\u00A0", ","}},
        {"nn_NO", {"nn-NO", "\u00A0", ","}},
        {"pl_PL", {"pl-PL", "\u00A0", ","}},
        {"cs_CZ", {"cs-CZ", "\u00A0", ","}},
        {"sk_SK", {"sk-SK", "\u00A0", ","}},
        {"uk_UA", {"uk-UA", "\u00A0", ","}},
        {"hu_HU", {"hu-HU", "\u00A0", ","}},
        {"ru_RU", {"ru-RU", "\u00A0", ","}},
        // Regions that differ from their language
        {"de_CH.UTF-8", {"de-CH", "\u2019", "."}},
        {"de-li", {"de-LI", "\u2019", "."}},
        {"it_CH", {"it-CH", "\u2019", "."}},
        {"de_AT", {"de-AT", "\u00A0", ","}},
        {"pt_PT", {"pt-PT", "\u00A0", ","}},
        {"es_MX", {"es-MX", ",", "."}},
        {"es-US", {"es-US", ",", "."}},
        {"de_LU", {"de-LU", ".", ","}},  // no region row: the language's separators
        {"it_IT", {"it-IT", ".", ","}},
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
    // Groups are counted from the right, so seven digits split as 1, 234 and 567.
    EXPECT_EQ(french.groupDigits("1234567"), "1\u202F234\u202F567");
    // The sign is not counted as a digit: six digits after a minus make two groups, with no
    // separator between the sign and the first group.
    EXPECT_EQ(french.groupDigits("-123456"), "-123\u202F456");
    EXPECT_EQ(french.groupDigits("12"), "12");
    EXPECT_EQ(french.groupDigits(""), "");
    EXPECT_EQ(NumberCulture::fromLocaleName("de_CH").groupDigits("1234567"), "1\u2019234\u2019567");
}

// Saves and restores the locale variables the lookup reads.
class NumberCultureEnvironment : public ::testing::Test {
protected:
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_NUMERIC", "LANG"};

    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            const char* value = std::getenv(kVariables[i]);
            // nullopt marks a variable that was not set, which differs from one set to an empty
            // string, so TearDown can restore either state exactly.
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
    // SetUp has unset all three variables, so this is the result when none of them names a locale.
    EXPECT_EQ(NumberCulture::fromEnvironment(), NumberCulture::invariant());

    setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_EQ(NumberCulture::fromEnvironment().name, "ja-JP");

    // The variables are set from the weakest to the strongest while the earlier ones stay in
    // place, so each change of result shows the new one overriding those below it.
    setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
    EXPECT_EQ(NumberCulture::fromEnvironment().name, "de-DE");

    setenv("LC_ALL", "", 1);  // set but empty: does not count
    EXPECT_EQ(NumberCulture::fromEnvironment().name, "de-DE");

    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    EXPECT_EQ(NumberCulture::fromEnvironment().name, "fr-FR");
}

TEST(NumberCulture, CurrentIsInvariantUntilSetAndKeepsWhatIsSet) {
    // This has to be a copy. The reference below follows the culture in place, so after setCurrent
    // it already reads the German separators and could not serve to restore the old value.
    const NumberCulture saved = NumberCulture::current();
    const NumberCulture& current = NumberCulture::current();
    NumberCulture::setCurrent(NumberCulture::fromLocaleName("de_DE"));
    EXPECT_EQ(current.decimalSeparator, ",");
    NumberCulture::setCurrent(saved);
    EXPECT_EQ(current, saved);
}
