#pragma once
// The culture the game writes numbers in (the decimal separator of 12.30a, the group
// separator of 12,000): the device's locale, unless the player's setting overrides it.
//
// The override, first match wins:
//   1. the environment variable LUMENHALL_NUMBER_CULTURE, a locale name or language tag
//      ("de_DE.UTF-8", "fr-FR", "C" for the invariant separators), for one run;
//   2. the preference "number_culture", the same kind of name, kept between runs;
//   3. the device's locale (LC_ALL, LC_NUMERIC, LANG).

#include <string_view>

#include "engine/util/NumberCulture.h"

namespace engine {
class Preferences;
}

namespace lumenhall {

struct NumberCultureSetting {
    static constexpr std::string_view kEnvironmentVariable = "LUMENHALL_NUMBER_CULTURE";
    static constexpr std::string_view kPreferenceKey = "number_culture";

    // `prefs` may be null (no preference store).
    static engine::NumberCulture resolve(const engine::Preferences* prefs);
};

}  // namespace lumenhall
