#include "engine/util/NumberCulture.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace engine {

namespace {

constexpr const char* kNarrowNoBreakSpace = "\u202F";
constexpr const char* kNoBreakSpace = "\u00A0";
constexpr const char* kApostrophe = "\u2019";  // the Swiss thousands mark

struct LanguageSeparators {
    std::string_view language;  // ISO 639-1, lower case
    const char* group;
    const char* decimal;
};

struct RegionSeparators {
    std::string_view name;  // language-REGION, as fromLocaleName spells it
    const char* group;
    const char* decimal;
};

// Separators as current phone and desktop systems write them (CLDR data).
constexpr LanguageSeparators kLanguages[] = {
    // Point decimal
    {"en", ",", "."},
    {"ja", ",", "."},
    {"zh", ",", "."},
    {"ko", ",", "."},
    // Comma decimal, point groups
    {"de", ".", ","},
    {"es", ".", ","},
    {"it", ".", ","},
    {"pt", ".", ","},  // Brazil; Portugal is a region below
    {"nl", ".", ","},
    {"da", ".", ","},
    {"tr", ".", ","},
    {"id", ".", ","},
    {"vi", ".", ","},
    {"el", ".", ","},
    {"ro", ".", ","},
    // Comma decimal, space groups
    {"fr", kNarrowNoBreakSpace, ","},
    {"ru", kNoBreakSpace, ","},
    {"uk", kNoBreakSpace, ","},
    {"pl", kNoBreakSpace, ","},
    {"cs", kNoBreakSpace, ","},
    {"sk", kNoBreakSpace, ","},
    {"hu", kNoBreakSpace, ","},
    {"sv", kNoBreakSpace, ","},
    {"fi", kNoBreakSpace, ","},
    {"nb", kNoBreakSpace, ","},
    {"no", kNoBreakSpace, ","},  // Norwegian as a whole; nb and nn are its written forms
    {"nn", kNoBreakSpace, ","},
};

// Regions that write numbers differently from the rest of their language; looked up first.
constexpr RegionSeparators kRegions[] = {
    // Swiss apostrophe groups, point decimal
    {"de-CH", kApostrophe, "."},
    {"de-LI", kApostrophe, "."},
    {"it-CH", kApostrophe, "."},
    // Space groups where the language writes points
    {"de-AT", kNoBreakSpace, ","},
    {"pt-PT", kNoBreakSpace, ","},
    // Written as in English
    {"es-MX", ",", "."},
    {"es-US", ",", "."},
};

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

NumberCulture& currentStorage() {
    static NumberCulture culture = NumberCulture::invariant();
    return culture;
}

}  // namespace

NumberCulture NumberCulture::invariant() {
    return NumberCulture{"", ",", "."};
}

NumberCulture NumberCulture::fromLocaleName(std::string_view localeName) {
    // "de_DE.UTF-8@euro": the codeset and modifier do not change how numbers are written.
    std::string_view tag = localeName.substr(0, localeName.find_first_of(".@"));
    if (tag.empty() || tag == "C" || tag == "POSIX") return invariant();

    const std::size_t split = tag.find_first_of("_-");
    const std::string language = lowerAscii(tag.substr(0, split));
    std::string name = language;
    if (split != std::string_view::npos && split + 1 < tag.size()) {
        name += '-';
        name += upperAscii(tag.substr(split + 1));
    }

    NumberCulture culture = invariant();
    culture.name = name;
    for (const RegionSeparators& entry : kRegions) {
        if (entry.name == name) {
            culture.groupSeparator = entry.group;
            culture.decimalSeparator = entry.decimal;
            return culture;
        }
    }
    for (const LanguageSeparators& entry : kLanguages) {
        if (entry.language == language) {
            culture.groupSeparator = entry.group;
            culture.decimalSeparator = entry.decimal;
            break;
        }
    }
    return culture;
}

NumberCulture NumberCulture::fromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return fromLocaleName(value);
    }
    return invariant();
}

const NumberCulture& NumberCulture::current() {
    return currentStorage();
}

void NumberCulture::setCurrent(NumberCulture culture) {
    currentStorage() = std::move(culture);
}

std::string NumberCulture::groupDigits(std::string_view integerText) const {
    const bool negative = !integerText.empty() && integerText.front() == '-';
    const std::string_view digits = negative ? integerText.substr(1) : integerText;

    std::string out;
    const std::size_t groups = digits.empty() ? 0 : (digits.size() - 1) / 3;
    out.reserve(integerText.size() + groups * groupSeparator.size());
    if (negative) out += '-';
    // The first group holds what is left over after cutting the rest into threes.
    std::size_t firstGroup = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits.substr(0, firstGroup));
    for (std::size_t at = firstGroup; at < digits.size(); at += 3) {
        out += groupSeparator;
        out.append(digits.substr(at, 3));
    }
    return out;
}

}  // namespace engine
