// Which master data a run takes: the installed copy beside its binary, else the directory
// $LUMENHALL_ASSETS names, else the build tree's; a named directory without master/ is
// reported and passed over.

#include "game/master/AssetDirectory.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using lumenhall::findAssetDirectory;

// Creates only the directories a case needs and passes binary path, variable value and build
// directory as arguments, so the process environment is not touched. The cases run from the
// strongest source to the weakest.
TEST(AssetDirectory, InstalledCopyThenEnvironmentThenBuildTree) {
    lumenhall::testing::TempDir dir;
    const fs::path installedRoot = dir.path() / "prefix";
    const fs::path bareRoot = dir.path() / "bare";  // a binary with nothing installed beside it
    fs::create_directories(installedRoot / "share" / "lumenhall" / "master");
    fs::create_directories(bareRoot / "bin");
    fs::create_directories(dir.path() / "named" / "master");
    // Exists but has no master directory, which is what triggers the warning.
    fs::create_directories(dir.path() / "empty");
    // Never created on disk: the build tree is the last resort and is returned without a check.
    const fs::path built = dir.path() / "source" / "assets";
    const std::string named = (dir.path() / "named").string();
    const std::string empty = (dir.path() / "empty").string();

    struct Case {
        const char* what;
        // No such binary is created. Only its path counts: from prefix/bin/lumenhall the installed
        // data is found at prefix/share/lumenhall.
        fs::path binary;
        std::string environment;
        fs::path path;
        const char* source;
        bool warned;
    } cases[] = {
        {"installed wins over the variable", installedRoot / "bin" / "lumenhall", named,
         installedRoot / "share" / "lumenhall", "beside the binary", false},
        {"the variable when nothing is installed", bareRoot / "bin" / "lumenhall", named,
         dir.path() / "named", "$LUMENHALL_ASSETS", false},
        {"an unknown binary path", fs::path(), named, dir.path() / "named", "$LUMENHALL_ASSETS",
         false},
        {"a variable without master data", bareRoot / "bin" / "lumenhall", empty, built,
         "the build tree", true},
        {"no variable", bareRoot / "bin" / "lumenhall", "", built, "the build tree", false},
    };
    for (const Case& c : cases) {
        lumenhall::AssetDirectory found = findAssetDirectory(c.binary, c.environment, built);
        EXPECT_EQ(found.path, c.path) << c.what;
        EXPECT_EQ(found.source, c.source) << c.what;
        // Only the presence of a warning is compared; its text is printed when the check fails.
        EXPECT_EQ(!found.warning.empty(), c.warned) << c.what << ": " << found.warning;
    }
}
