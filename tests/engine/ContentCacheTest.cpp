/*
 * Tests a cache that keeps made content in files, one per name, and hands it back just to the
 * build that stored it. Each test works in its own temporary directory, stores through one cache
 * object and often reads through another with a different stamp or directory. A load that finds
 * nothing usable gives an empty result rather than an error, so the caller's answer to a miss, a
 * stale file or a damaged one is the same: make the content and store it again.
 */
#include "engine/save/ContentCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::ContentCache;
using lumenhall::testing::readFile;
using lumenhall::testing::TempDir;
using lumenhall::testing::writeFile;

// Gives bytes 3, 10, 17 and so on, wrapping at 256. A shorter picture is the beginning of a longer
// one, so tests that compare two of them tell them apart by length.
std::vector<uint8_t> picture(std::size_t size) {
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

TEST(ContentCache, KeepsWhatItMadeForTheSameProgramOnly) {
    TempDir scratch;
    const fs::path dir = scratch.path() / "cache";
    const ContentCache cache(dir, "build-a");
    EXPECT_FALSE(cache.load("planet-8x4"));  // nothing yet, and no directory made for it
    EXPECT_FALSE(fs::exists(dir));

    const std::vector<uint8_t> px = picture(8 * 4 * 4 + 5);  // a tail beyond whole words
    ASSERT_TRUE(cache.store("planet-8x4", px));
    EXPECT_EQ(cache.load("planet-8x4"), px);
    // The second argument is the size the caller expects, and a kept entry of another size counts
    // as a miss.
    EXPECT_EQ(cache.load("planet-8x4", px.size()), px);
    EXPECT_FALSE(cache.load("planet-8x4", px.size() - 1));  // made at another size
    // Another build of the game makes its own.
    EXPECT_FALSE(ContentCache(dir, "build-b").load("planet-8x4"));
    // This stamp begins with the one the file was stored under, so comparing only the shared
    // beginning would wrongly accept it.
    EXPECT_FALSE(ContentCache(dir, "build-aa").load("planet-8x4"));

    // Replaced in one step, with nothing left beside it.
    const std::vector<uint8_t> other = picture(12);
    // 12 bytes over the earlier 133: getting exactly 12 back shows that no tail of the old content
    // remains.
    ASSERT_TRUE(cache.store("planet-8x4", other));
    EXPECT_EQ(cache.load("planet-8x4"), other);
    // Counts the directory's entries, so a temporary file left by the replacement would show up.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// What the build made is read where the data directory has nothing; what the game keeps goes
// to the data directory only, and is read first.
TEST(ContentCache, ReadsWhatTheBuildShippedWhereItKeepsNothingOfItsOwn) {
    TempDir scratch;
    const fs::path shipped = scratch.path() / "content", kept = scratch.path() / "cache";
    // The shipped directory is filled by an ordinary cache with the same stamp, so its files have
    // the same form as kept ones.
    ASSERT_TRUE(ContentCache(shipped, "build-a").store("icons-128", picture(64)));

    const ContentCache cache(kept, "build-a", shipped);
    EXPECT_EQ(cache.load("icons-128"), picture(64));
    EXPECT_FALSE(ContentCache(kept, "build-b", shipped).load("icons-128"));  // another build's
    // Reading a shipped entry doesn't copy it, so the cache's own directory is still not there.
    EXPECT_FALSE(fs::exists(kept));

    ASSERT_TRUE(cache.store("icons-128", picture(32)));
    EXPECT_EQ(cache.load("icons-128"), picture(32));
    // The store went to the kept directory, and the shipped file still has its 64 bytes.
    EXPECT_EQ(ContentCache(shipped, "build-a").load("icons-128"), picture(64));
    EXPECT_FALSE(cache.storeFailed());
}

TEST(ContentCache, ArraysOfPlainValuesComeBackAsTheyWent) {
    TempDir scratch;
    const ContentCache cache(scratch.path(), "build-a");
    const std::vector<float> samples = {0.0f, -1.0f, 0.25f, 1.0f};
    ASSERT_TRUE(cache.storeArray<float>("sound-click", samples));
    EXPECT_EQ(cache.loadArray<float>("sound-click"), samples);
    EXPECT_EQ(cache.loadArray<float>("sound-click", 4), samples);
    // For arrays the expected size counts elements, not bytes: four floats were stored, so five is
    // a miss.
    EXPECT_FALSE(cache.loadArray<float>("sound-click", 5));
    EXPECT_FALSE(cache.loadArray<double>("sound-click", 1));  // 16 bytes are not one double
    ASSERT_TRUE(cache.storeArray<float>("sound-empty", std::vector<float>{}));
    // An empty array is a hit that holds no elements, not a miss.
    EXPECT_EQ(cache.loadArray<float>("sound-empty"), std::vector<float>{});
}

// Whatever is wrong with a kept file, it is made again: never read as something else.
TEST(ContentCache, ADamagedFileIsMadeAgain) {
    // Large enough that cutting 100 bytes off the end, or changing the tenth from the end, damages
    // the picture and not what stands before it.
    const std::vector<uint8_t> px = picture(4096);
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> damages = {
        {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 100); }},
        {"grown", [](const fs::path& f) { writeFile(f, readFile(f) + "x"); }},
        {"a byte of the picture changed",
         [](const fs::path& f) {
             std::string bytes = readFile(f);
             // Flips one bit and keeps the length, so a check of the size alone would let it pass.
             bytes[bytes.size() - 10] ^= 0x40;
             writeFile(f, bytes);
         }},
        {"emptied", [](const fs::path& f) { writeFile(f, ""); }},
        {"another kind of file", [](const fs::path& f) { writeFile(f, "{\"money\": 1}"); }},
        {"a link to a good copy",
         [](const fs::path& f) {
             // The bytes behind the link are intact, so the refusal is about the link itself.
             fs::rename(f, f.string() + ".real");
             fs::create_symlink(f.string() + ".real", f);
         }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        TempDir scratch;
        const ContentCache cache(scratch.path(), "build-a");
        ASSERT_TRUE(cache.store("icons-128", px));
        // Ties the test to the file layout: the entry's name with ".bin" after it, directly in the
        // directory.
        damage(scratch.path() / "icons-128.bin");
        EXPECT_FALSE(cache.load("icons-128"));
        // And made again, it is kept again.
        ASSERT_TRUE(cache.store("icons-128", px));
        EXPECT_EQ(cache.load("icons-128"), px);
    }
}

TEST(ContentCache, RefusesNamesThatLeaveItsDirectoryAndKeepsNothingWithoutAStamp) {
    TempDir scratch;
    const ContentCache cache(scratch.path() / "cache", "build-a");
    for (const char* name : {"", "../save", "a/b", ".hidden", "..", "with space"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(cache.store(name, picture(4)));
        EXPECT_FALSE(cache.load(name));
    }
    // Where "../save" would have ended up, one level above the cache directory.
    EXPECT_FALSE(fs::exists(scratch.path() / "save.bin"));

    const ContentCache unstamped(scratch.path() / "cache", "");
    EXPECT_FALSE(unstamped.store("icons-128", picture(4)));
    EXPECT_FALSE(unstamped.load("icons-128"));
}

TEST(ContentCache, ADirectoryThatCannotBeMadeCostsOnlyTheMaking) {
    TempDir scratch;
    const fs::path dir = scratch.path() / "cache";
    writeFile(dir, "a file where the directory should be");
    const ContentCache cache(dir, "build-a");
    EXPECT_FALSE(cache.store("icons-128", picture(16)));
    // The failure is remembered on the cache, so it can be asked about after the store. Loading
    // still reports a plain miss.
    EXPECT_TRUE(cache.storeFailed());
    EXPECT_FALSE(cache.load("icons-128"));
    EXPECT_EQ(readFile(dir), "a file where the directory should be");
}

TEST(ContentCache, TheProgramIsStampedByItsBuild) {
    const std::string stamp = ContentCache::programStamp();
    // The toolchain gives every linked program a build id; its hex is the stamp.
    ASSERT_GE(stamp.size(), 16u);
    // No character outside the lower-case hex digits; with the 16 or more above, that is at least
    // 8 bytes of id.
    EXPECT_EQ(stamp.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(ContentCache::programStamp(), stamp);
}

}  // namespace
