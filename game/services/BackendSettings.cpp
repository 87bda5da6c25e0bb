/*
 * Resolves the address and the title id separately, each from the first source that has a value,
 * so one may come from the preferences and the other from the environment.
 */
#include "game/services/BackendSettings.h"

#include <cstdlib>

#include "engine/save/Preferences.h"

namespace lumenhall {
namespace {

// An empty string counts as not set, in the preferences and in the environment alike, and falls
// through to the next source.
std::string setting(const engine::Preferences* prefs, const char* key, const char* variable,
                    const char* fallback) {
    if (prefs) {
        std::string stored = prefs->getString(key);
        if (!stored.empty()) return stored;
    }
    if (const char* fromEnvironment = std::getenv(variable); fromEnvironment && *fromEnvironment) {
        return fromEnvironment;
    }
    return fallback;
}

}  // namespace

BackendSettings BackendSettings::resolve(const engine::Preferences* prefs) {
    BackendSettings settings;
    settings.serviceUrl = setting(prefs, kUrlKey, kUrlVariable, kDefaultUrl);
    // BackendClient joins address and title with its own '/', so any number of trailing ones is
    // removed here.
    while (!settings.serviceUrl.empty() && settings.serviceUrl.back() == '/') {
        settings.serviceUrl.pop_back();
    }
    settings.titleId = setting(prefs, kTitleIdKey, kTitleIdVariable, kDefaultTitleId);
    return settings;
}

}  // namespace lumenhall
