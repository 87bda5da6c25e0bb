#pragma once
// How numbers are written for the player: the digit-group and decimal separators of a language.
// Only what the game's number formats need: a table of the common languages, a few regions that
// differ from their language, and the invariant separators for any other language.

#include <string>
#include <string_view>

namespace engine {

struct NumberCulture {
    std::string name;              // "en-US", "de-DE", ...; empty for the invariant culture
    std::string groupSeparator;    // UTF-8, put between groups of three integer digits
    std::string decimalSeparator;  // UTF-8, put between integer and fraction digits

    // Separators ',' and '.', independent of any language: for saved text and logs.
    static NumberCulture invariant();

    // From a POSIX locale name ("en_US.UTF-8", "de_DE@euro", "ja_JP") or a language tag
    // ("fr-FR"). "C", "POSIX", an empty name and unknown languages give the invariant separators.
    static NumberCulture fromLocaleName(std::string_view localeName);

    // The first non-empty of LC_ALL, LC_NUMERIC and LANG, as the C library would choose them.
    static NumberCulture fromEnvironment();

    // The culture every format without an explicit culture uses; invariant until the game sets
    // the player's. Frame thread only: the returned reference sees later setCurrent calls.
    static const NumberCulture& current();
    static void setCurrent(NumberCulture culture);

    // "-1234567" -> "-1,234,567" with this culture's group separator. Expects an optional '-'
    // followed by decimal digits only.
    std::string groupDigits(std::string_view integerText) const;

    bool operator==(const NumberCulture&) const = default;
};

}  // namespace engine
