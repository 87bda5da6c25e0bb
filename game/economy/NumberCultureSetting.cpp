/*
 * Picks the number culture from the first source that gives a non-empty name, and otherwise from
 * the environment's locale.
 */
#include "game/economy/NumberCultureSetting.h"

#include <cstdlib>
#include <string>

#include "engine/save/Preferences.h"

namespace lumenhall {

engine::NumberCulture NumberCultureSetting::resolve(const engine::Preferences* prefs) {
    // getenv needs a terminated string, which a string_view does not promise, hence the temporary
    // std::string.
    const char* overridden = std::getenv(std::string(kEnvironmentVariable).c_str());
    if (overridden != nullptr && *overridden != '\0')
        return engine::NumberCulture::fromLocaleName(overridden);
    if (prefs != nullptr && prefs->hasKey(kPreferenceKey)) {
        const std::string name = prefs->getString(kPreferenceKey);
        if (!name.empty()) return engine::NumberCulture::fromLocaleName(name);
    }
    return engine::NumberCulture::fromEnvironment();
}

}  // namespace lumenhall
