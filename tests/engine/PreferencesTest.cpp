/*
 * Exercises a string store kept in prefs.json by opening it on a scratch directory, closing it and
 * opening it again. Values reach the disk on save() or when the store is destroyed, so the tests
 * use scopes and temporaries to decide when that happens. The remaining tests plant damaged or
 * unsuitable files, or make writing fail, and check both what can still be read and what is
 * logged.
 */
#include "engine/save/Preferences.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::Preferences;

namespace {

using lumenhall::testing::readFile;
using lumenhall::testing::writeFile;

class PreferencesTest : public ::testing::Test {
protected:
    std::unique_ptr<Preferences> open() {
        std::string error;
        auto prefs = Preferences::open(dir, error);
        EXPECT_NE(prefs, nullptr) << error;
        return prefs;
    }

    lumenhall::testing::TempDir scratch{"prefs"};
    // Initialised from scratch, which therefore has to be declared first.
    fs::path dir = scratch.path();
};

// The first-run documents are JSON text kept as strings: they must come back byte for byte.
TEST_F(PreferencesTest, SavedValuesSurviveARestartExactly) {
    const std::string plnt = R"({"items":[{"id":"normal", "lv":1}]})";
    {
        auto prefs = open();
        prefs->setString("my_plnt", plnt);
        prefs->setString("my_zodiac", R"({"items":[]})");
        prefs->setString("empty", "");
        ASSERT_TRUE(prefs->save());
    }
    auto prefs = open();
    EXPECT_EQ(prefs->getString("my_plnt"), plnt);
    EXPECT_EQ(prefs->getString("my_zodiac"), R"({"items":[]})");
    EXPECT_TRUE(prefs->hasKey("empty"));
    // A stored empty string counts as a value, so the default is not used; it applies to missing
    // keys such as "my_item" below.
    EXPECT_EQ(prefs->getString("empty", "default"), "");
    EXPECT_FALSE(prefs->hasKey("my_item"));
    EXPECT_EQ(prefs->getString("my_item", "fallback"), "fallback");
    EXPECT_TRUE(fs::exists(dir / "prefs.json"));
}

TEST_F(PreferencesTest, DeletedKeysStayDeletedAfterARestart) {
    {
        auto prefs = open();
        prefs->setString("a", "1");
        prefs->setString("b", "2");
        ASSERT_TRUE(prefs->save());
        prefs->deleteKey("a");
        // Deleting a key that was never stored is harmless, and the save after it still succeeds.
        prefs->deleteKey("never-set");
        EXPECT_FALSE(prefs->hasKey("a"));
        ASSERT_TRUE(prefs->save());
    }
    auto prefs = open();
    EXPECT_FALSE(prefs->hasKey("a"));
    EXPECT_EQ(prefs->getString("b"), "2");
}

TEST_F(PreferencesTest, UnsavedChangesAreWrittenWhenTheStoreCloses) {
    // The store is a temporary destroyed at the end of this statement, so its closing write is
    // finished before the next line opens the file.
    open()->setString("lang", "en");
    EXPECT_EQ(open()->getString("lang"), "en");
}

TEST_F(PreferencesTest, AFailedSaveIsReportedAndCanBeRetried) {
    auto prefs = open();
    prefs->setString("lang", "ko");
    {
        // The limit holds until the end of this scope, which makes the first save fail and lets
        // the retry below run without it.
        lumenhall::testing::FileSizeLimit fullDisk;
        LogCapture capture;
        EXPECT_FALSE(prefs->save());
        EXPECT_EQ(capture.countContaining("Preferences: cannot save prefs.json: cannot write"), 1);
        EXPECT_FALSE(fs::exists(dir / "prefs.json"));
    }
    EXPECT_TRUE(prefs->save());
    // prefs is still open here, so the value read by this second store comes from the retried save
    // and not from a write on closing.
    EXPECT_EQ(open()->getString("lang"), "ko");
}

TEST_F(PreferencesTest, ACorruptFileIsKeptAsideAndTheLastGoodCopyRead) {
    {
        auto prefs = open();
        prefs->setString("lang", "ja");
        ASSERT_TRUE(prefs->save());
        // The second save turns the first one's content into the last good copy. Recovery
        // therefore returns "ja", the value one save back, and not "en".
        prefs->setString("lang", "en");
        ASSERT_TRUE(prefs->save());
    }
    writeFile(dir / "prefs.json", "{\"lang\": \"e");

    LogCapture capture;
    EXPECT_EQ(open()->getString("lang"), "ja");
    EXPECT_EQ(readFile(dir / "prefs.json.corrupt-1"), "{\"lang\": \"e");
    EXPECT_EQ(capture.countContaining("Preferences: prefs.json does not parse ("), 1);
    EXPECT_TRUE(
        capture.has("Preferences: prefs.json recovered from its last good copy prefs.json.prev"));
}

TEST_F(PreferencesTest, ACorruptFileWithNoGoodCopyStartsEmptyAndSavesAgain) {
    writeFile(dir / "prefs.json", "\x01\x02 not json");
    LogCapture capture;
    {
        // This scope closes the store before the file is opened again at the end, where the newly
        // saved value has to be found in place of the damaged text.
        auto prefs = open();
        EXPECT_FALSE(prefs->hasKey("lang"));
        prefs->setString("lang", "zhtw");
        EXPECT_TRUE(prefs->save());
    }
    EXPECT_EQ(capture.countContaining("Preferences: prefs.json does not parse ("), 1);
    EXPECT_EQ(readFile(dir / "prefs.json.corrupt-1"), "\x01\x02 not json");
    EXPECT_EQ(open()->getString("lang"), "zhtw");
}

TEST_F(PreferencesTest, AValueThatIsNotTextIsIgnoredWithAnError) {
    // The number costs just its own key: "count" is treated as absent, while "lang" beside it is
    // still read.
    writeFile(dir / "prefs.json", R"({"lang": "en", "count": 3})");
    LogCapture capture;
    auto prefs = open();
    EXPECT_EQ(prefs->getString("lang"), "en");
    EXPECT_FALSE(prefs->hasKey("count"));
    EXPECT_TRUE(capture.has("Preferences: count in prefs.json is not a string and is ignored"));
}

TEST_F(PreferencesTest, OpeningAnUnusableDirectoryIsReported) {
    // A regular file stands where a parent directory is needed, so creating "data" beneath it has
    // to fail.
    writeFile(dir / "plain-file", "x");
    std::string error;
    EXPECT_EQ(Preferences::open(dir / "plain-file" / "data", error), nullptr);
    EXPECT_NE(error.find("cannot create the data directory"), std::string::npos) << error;
}

}  // namespace
