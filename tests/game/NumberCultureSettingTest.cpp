// Which separators the game writes numbers with: the device's locale unless overridden, for
// one run by an environment variable or for good by a preference.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/save/Preferences.h"
#include "game/economy/NumberCultureSetting.h"
#include "game/economy/UtilityMgr.h"
#include "tests/support/TempDir.h"

namespace lumenhall {
namespace {

// Sets (or clears) an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (saved_) {
            setenv(name_.c_str(), saved_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }

private:
    std::string name_;
    std::optional<std::string> saved_;
};

TEST(NumberCultureSetting, TheDeviceLocaleUnlessOverridden) {
    testing::TempDir dir;
    std::string error;
    auto prefs = engine::Preferences::open(dir.path(), error);
    ScopedEnv device("LC_ALL", "de_DE.UTF-8");
    ScopedEnv none("LUMENHALL_NUMBER_CULTURE", nullptr);

    EXPECT_EQ(NumberCultureSetting::resolve(prefs.get()).decimalSeparator, ",");
    EXPECT_EQ(
        UtilityMgr::ToReadableString(engine::BigInt(12345), NumberCultureSetting::resolve(nullptr)),
        "12,30a");

    prefs->setString(NumberCultureSetting::kPreferenceKey, "en-GB");
    EXPECT_EQ(NumberCultureSetting::resolve(prefs.get()).name, "en-GB");
    EXPECT_EQ(NumberCultureSetting::resolve(prefs.get()).decimalSeparator, ".");

    ScopedEnv forRun("LUMENHALL_NUMBER_CULTURE", "fr_FR");
    EXPECT_EQ(NumberCultureSetting::resolve(prefs.get()).name, "fr-FR");
    EXPECT_EQ(NumberCultureSetting::resolve(prefs.get()).decimalSeparator, ",");
}

}  // namespace
}  // namespace lumenhall
