// The build makes the generated pictures and sounds once with `lumenhall --bake-content DIR`:
// every one lands in DIR stamped with that binary's build, a second run keeps what is there, and
// a directory that cannot be used is refused in one line.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "engine/save/ContentCache.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using lumenhall::testing::readFile;
using lumenhall::testing::TempDir;
using lumenhall::testing::writeFile;

namespace {

int bake(const fs::path& into, const fs::path& err) {
    const std::string cmd = std::string("'") + LUMENHALL_BINARY + "' --bake-content '" +
                            into.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The build id of the game's binary, as readelf shows it.
std::string buildIdOfGame() {
    const std::string cmd = std::string("readelf -n '") + LUMENHALL_BINARY + "'";
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        ::pclose(p);
    }
    const auto at = out.find("Build ID: ");
    if (at == std::string::npos) return "";
    return out.substr(at + 10, out.find('\n', at) - at - 10);
}

TEST(ContentBake, MakesEveryPictureAndSoundForTheBinaryThatMadeThem) {
    TempDir scratch;
    const fs::path dir = scratch.path() / "content", err = scratch.path() / "err.txt";
    ASSERT_EQ(bake(dir, err), 0) << readFile(err);

    const std::string stamp = buildIdOfGame();
    ASSERT_FALSE(stamp.empty());
    const engine::ContentCache made(dir, stamp);
    for (const char* entry : {"icons-128", "planet-1536x768", "sky-stars-0", "sky-stars-1",
                              "sky-stars-2", "opening-sky-540x960", "sound-click",
                              "sound-ambient_loop", "sound-pay_chime"}) {
        EXPECT_TRUE(made.load(entry)) << entry;
    }
    EXPECT_EQ(made.load("planet-1536x768")->size(), 1536u * 768 * 4);
    EXPECT_FALSE(engine::ContentCache(dir, stamp + "0").load("icons-128"));

    // Run again, it keeps every file as it was.
    std::map<fs::path, fs::file_time_type> written;
    for (const auto& file : fs::directory_iterator(dir)) written[file.path()] = file.last_write_time();
    ASSERT_EQ(bake(dir, err), 0) << readFile(err);
    for (const auto& [file, when] : written) EXPECT_EQ(fs::last_write_time(file), when) << file;
}

TEST(ContentBake, ADirectoryThatCannotBeMadeIsRefusedInOneLine) {
    TempDir scratch;
    const fs::path blocked = scratch.path() / "file", err = scratch.path() / "err.txt";
    writeFile(blocked, "in the way");
    EXPECT_EQ(bake(blocked / "content", err), 1);
    const std::string said = readFile(err);
    EXPECT_NE(said.find("lumenhall: --bake-content: cannot make"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

}  // namespace
