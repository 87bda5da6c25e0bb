#pragma once
// Where the backend web service is and which title the game is to it. Read from the preference
// store, else from the environment, else the local service a developer runs
// (lumenhall-backend with its defaults).

#include <string>

namespace engine {
class Preferences;
}

namespace lumenhall {

struct BackendSettings {
    static constexpr const char* kUrlKey = "backend_url";  // preference keys
    static constexpr const char* kTitleIdKey = "backend_title_id";
    static constexpr const char* kUrlVariable = "LUMENHALL_BACKEND_URL";  // environment
    static constexpr const char* kTitleIdVariable = "LUMENHALL_BACKEND_TITLE_ID";
    static constexpr const char* kDefaultUrl = "http://127.0.0.1:8790";
    static constexpr const char* kDefaultTitleId = "lumenhall";

    std::string serviceUrl = kDefaultUrl;  // scheme, host and port, no trailing '/'
    std::string titleId = kDefaultTitleId;

    // `prefs` may be null.
    static BackendSettings resolve(const engine::Preferences* prefs);
};

}  // namespace lumenhall
