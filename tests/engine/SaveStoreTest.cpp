#include "engine/save/SaveStore.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/save/AtomicFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::SaveStore;

namespace sample {

enum class Lang { ja, en, zhtw, ko };

struct Item {
    int type = 0;
    std::string num;
    bool operator==(const Item&) const = default;
};

void to_json(nlohmann::json& j, const Item& item) {
    j = {{"type", item.type}, {"num", item.num}};
}
void from_json(const nlohmann::json& j, Item& item) {
    j.at("type").get_to(item.type);
    j.at("num").get_to(item.num);
}

}  // namespace sample

template <>
struct engine::SaveType<sample::Lang> {
    static std::string name() { return "Lang"; }
};
template <>
struct engine::SaveType<sample::Item> {
    static std::string name() { return "Item"; }
};

namespace {

using lumenhall::testing::readFile;
using lumenhall::testing::writeFile;

// Whether a write of `name` left its temporary file (".<name>.<random>.tmp") behind.
bool hasTemporaryFile(const fs::path& dir, const std::string& name) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string file = entry.path().filename().string();
        if (file.starts_with("." + name + ".") && file.ends_with(".tmp") &&
            file.find(".prev.") == std::string::npos)
            return true;
    }
    return false;
}

int errorCount(const LogCapture& capture) {
    int n = 0;
    for (const auto& line : capture.lines()) n += line.level == LogLevel::Error;
    return n;
}

class SaveStoreTest : public ::testing::Test {
protected:
    // A store that has never seen the files: what a later start of the game reads.
    std::unique_ptr<SaveStore> freshStore() {
        std::string error;
        auto store = SaveStore::open(dir, error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    // Saves, then loads both from the same store (its cache) and from a fresh one (the disk).
    template <class T>
    void expectRoundTrip(const std::string& tag, const T& value) {
        SCOPED_TRACE(tag);
        LogCapture capture;
        auto writer = freshStore();
        ASSERT_TRUE(writer->save("save00", tag, value));
        EXPECT_EQ(writer->load<T>("save00", tag), value);
        EXPECT_EQ(freshStore()->load<T>("save00", tag), value);
        EXPECT_TRUE(capture.lines().empty());
    }

    // See AWriterKilledAtAnyMomentLeavesTheOldOrTheNewValue.
    void writerKilledAtAnyMoment(bool durable);

    lumenhall::testing::TempDir scratch{"savestore"};
    fs::path dir = scratch.path();
};

TEST_F(SaveStoreTest, EveryKindOfValueComesBackAsSaved) {
    expectRoundTrip<int>("intMin", INT_MIN);
    expectRoundTrip<int>("intMax", INT_MAX);
    // Above 2^53 a double could not hold it: integers must not pass through floating point.
    expectRoundTrip<std::int64_t>("timeStamp", (std::int64_t{1} << 53) + 1);
    expectRoundTrip<std::int64_t>("int64Min", INT64_MIN);
    expectRoundTrip<float>("bgmVol", 0.2f);
    expectRoundTrip<double>("double", 0.1);
    expectRoundTrip<bool>("isReviewed", true);
    expectRoundTrip<std::string>("text", std::string("夜空 \"quoted\"\n\\ ☆"));
    expectRoundTrip<std::string>("emptyText", std::string());
    // Brackets inside text are no nesting: only the document's own depth is limited.
    expectRoundTrip<std::string>("brackets", std::string(5000, '['));
    expectRoundTrip<sample::Lang>("crntLang", sample::Lang::ko);
    expectRoundTrip<std::vector<int>>("list", {3, 1, 2});
    expectRoundTrip<std::vector<int>>("emptyList", {});
    expectRoundTrip<std::vector<std::vector<std::string>>>("nested", {{"a"}, {}, {"b", "c"}});
    expectRoundTrip<std::array<float, 3>>("array", {0.5f, -1.25f, 3.0f});
    expectRoundTrip<std::map<std::string, sample::Item>>("byName", {{"normal", {1, "12"}}});
    expectRoundTrip<std::map<sample::Lang, sample::Item>>(
        "byEnum", {{sample::Lang::ja, {0, "0"}}, {sample::Lang::ko, {1, "123456789012345678901"}}});
    expectRoundTrip<sample::Item>("record", {7, "42"});
}

TEST_F(SaveStoreTest, EnumsAreStoredAsTheirNumber) {
    ASSERT_TRUE(freshStore()->save("save04", "crntLang", sample::Lang::zhtw));
    auto doc = nlohmann::json::parse(readFile(dir / "save04"));
    EXPECT_EQ(doc["crntLang"]["value"], 2);
}

TEST_F(SaveStoreTest, EmptyTagHoldsTheWholeValueBesideOtherTags) {
    const std::map<sample::Lang, sample::Item> wallet{{sample::Lang::ja, {0, "100"}}};
    auto store = freshStore();
    ASSERT_TRUE(store->save("myItem", "", wallet));
    ASSERT_TRUE(store->save("myItem", "other", 5));
    EXPECT_TRUE(store->exists("myItem"));
    EXPECT_TRUE(store->exists("myItem", ""));
    auto loaded = freshStore()->load<std::map<sample::Lang, sample::Item>>("myItem", "");
    EXPECT_EQ(loaded, wallet);
    EXPECT_EQ(freshStore()->load<int>("myItem", "other"), 5);
}

TEST_F(SaveStoreTest, SavingATagReplacesItAndKeepsTheOthers) {
    auto store = freshStore();
    ASSERT_TRUE(store->save("save00", "crntTutorialFlag", 3));
    ASSERT_TRUE(store->save("save00", "timeStamp", std::int64_t{100}));
    ASSERT_TRUE(store->save("save00", "crntTutorialFlag", 4));
    auto reread = freshStore();
    EXPECT_EQ(reread->load<int>("save00", "crntTutorialFlag"), 4);
    EXPECT_EQ(reread->load<std::int64_t>("save00", "timeStamp"), 100);
}

TEST_F(SaveStoreTest, MissingFileOrTagReadsAsAbsentWithoutComplaint) {
    LogCapture capture;
    auto store = freshStore();
    EXPECT_FALSE(store->exists("save01"));
    EXPECT_FALSE(store->exists("save01", "timeStamp"));
    EXPECT_EQ(store->load<std::int64_t>("save01", "timeStamp"), std::nullopt);
    ASSERT_TRUE(store->save("save01", "crntTutorialFlag", 1));
    EXPECT_FALSE(store->exists("save01", "timeStamp"));
    int out = 77;
    EXPECT_FALSE(store->load("save01", "timeStamp", out));
    EXPECT_EQ(out, 77);
    EXPECT_TRUE(store->load("save01", "crntTutorialFlag", out));
    EXPECT_EQ(out, 1);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(SaveStoreTest, DeletingAFileRemovesEveryValueAndItsBackup) {
    auto store = freshStore();
    ASSERT_TRUE(store->save("save02", "timeStamp", std::int64_t{5}));
    ASSERT_TRUE(store->save("save02", "timeStamp", std::int64_t{6}));
    ASSERT_TRUE(fs::exists(dir / "save02.prev"));
    ASSERT_TRUE(store->save("save04", "bgmVol", 0.5f));

    EXPECT_TRUE(store->deleteFile("save02"));
    EXPECT_FALSE(store->exists("save02"));
    EXPECT_FALSE(store->exists("save02", "timeStamp"));
    EXPECT_FALSE(fs::exists(dir / "save02"));
    EXPECT_FALSE(fs::exists(dir / "save02.prev"));  // or it would come back as a "good copy"
    EXPECT_FALSE(freshStore()->exists("save02"));
    EXPECT_EQ(freshStore()->load<float>("save04", "bgmVol"), 0.5f);
    EXPECT_TRUE(store->deleteFile("save02"));  // already gone

    ASSERT_TRUE(store->save("save02", "crntTutorialFlag", 2));
    auto reread = freshStore();
    EXPECT_FALSE(reread->exists("save02", "timeStamp"));
    EXPECT_EQ(reread->load<int>("save02", "crntTutorialFlag"), 2);
}

TEST_F(SaveStoreTest, LoadingAsAnotherTypeReadsAsAbsentAndLogsWhy) {
    auto store = freshStore();
    ASSERT_TRUE(store->save("save00", "flag", 1));
    ASSERT_TRUE(store->save("myItem", "", std::map<std::string, sample::Item>{}));

    LogCapture capture;
    EXPECT_EQ(store->load<std::int64_t>("save00", "flag"), std::nullopt);
    EXPECT_EQ(store->load<float>("save00", "flag"), std::nullopt);
    EXPECT_EQ(store->load<bool>("save00", "flag"), std::nullopt);
    EXPECT_EQ(store->load<std::string>("save00", "flag"), std::nullopt);
    EXPECT_EQ(store->load<sample::Lang>("save00", "flag"), std::nullopt);
    EXPECT_EQ((store->load<std::map<sample::Lang, sample::Item>>("myItem", "")), std::nullopt);
    EXPECT_TRUE(capture.has("SaveStore: save00?tag=flag was saved as int, not as int64"));
    EXPECT_TRUE(capture.has("SaveStore: save00?tag=flag was saved as int, not as Lang"));
    EXPECT_TRUE(
        capture.has("SaveStore: myItem was saved as map<string,Item>, not as map<Lang,Item>"));
    // Each file is kept aside once, in case it is damage rather than a wrong request; with no
    // backup of that type to go back to, the files stay as they are.
    EXPECT_TRUE(fs::exists(dir / "save00.corrupt-1"));
    EXPECT_TRUE(fs::exists(dir / "myItem.corrupt-1"));
    EXPECT_FALSE(fs::exists(dir / "save00.corrupt-2"));
    EXPECT_EQ(errorCount(capture), 8);
    EXPECT_EQ(store->load<int>("save00", "flag"), 1);  // the value itself is untouched
    EXPECT_EQ(freshStore()->load<int>("save00", "flag"), 1);
}

TEST_F(SaveStoreTest, AValueThatDoesNotMatchItsTypeReadsAsAbsentAndLogsWhy) {
    writeFile(dir / "save00", R"({"flag": {"type": "int", "value": "seven"},
                                  "items": {"type": "list<int>", "value": [1, "x"]},
                                  "record": {"type": "Item", "value": {"type": 1}},
                                  "bare": 5})");
    auto store = freshStore();
    LogCapture capture;
    EXPECT_EQ(store->load<int>("save00", "flag"), std::nullopt);
    EXPECT_EQ(store->load<std::vector<int>>("save00", "items"), std::nullopt);
    EXPECT_EQ(store->load<sample::Item>("save00", "record"), std::nullopt);
    EXPECT_EQ(store->load<int>("save00", "bare"), std::nullopt);
    EXPECT_EQ(capture.countContaining("SaveStore: save00?tag=flag cannot be read as int: "), 1);
    EXPECT_EQ(capture.countContaining("save00?tag=items cannot be read as list<int>: "), 1);
    EXPECT_EQ(capture.countContaining("save00?tag=record cannot be read as Item: "), 1);
    EXPECT_TRUE(capture.has("SaveStore: save00?tag=bare is not a typed value"));
}

TEST_F(SaveStoreTest, NaNAndInfinityAreRefusedAndThePreviousValueKept) {
    auto store = freshStore();
    ASSERT_TRUE(store->save("save04", "bgmVol", 0.2f));
    LogCapture capture;
    EXPECT_FALSE(store->save("save04", "bgmVol", std::nanf("")));
    EXPECT_FALSE(store->save("save04", "sfxVol", INFINITY));
    EXPECT_TRUE(
        capture.has("SaveStore: cannot save save04?tag=bgmVol: NaN and infinity cannot be saved"));
    EXPECT_EQ(freshStore()->load<float>("save04", "bgmVol"), 0.2f);
    EXPECT_FALSE(freshStore()->exists("save04", "sfxVol"));
}

TEST_F(SaveStoreTest, AFailedWriteReportsFalseAndKeepsTheOldValueEverywhere) {
    auto store = freshStore();
    ASSERT_TRUE(store->save("save00", "timeStamp", std::int64_t{100}));
    {
        lumenhall::testing::FileSizeLimit fullDisk;
        LogCapture capture;
        EXPECT_FALSE(store->save("save00", "timeStamp", std::int64_t{200}));
        EXPECT_EQ(
            capture.countContaining("SaveStore: cannot save save00?tag=timeStamp: cannot write"),
            1);
    }
    EXPECT_EQ(store->load<std::int64_t>("save00", "timeStamp"), 100);
    EXPECT_EQ(freshStore()->load<std::int64_t>("save00", "timeStamp"), 100);
    EXPECT_FALSE(hasTemporaryFile(dir, "save00"));

    EXPECT_TRUE(store->save("save00", "timeStamp", std::int64_t{300}));
    EXPECT_EQ(freshStore()->load<std::int64_t>("save00", "timeStamp"), 300);
}

TEST_F(SaveStoreTest, UnsafeFileNamesAreRejectedByEveryOperation) {
    const std::vector<std::string> unsafe = {
        "",
        "../escape",
        "..",
        "a/b",
        "/etc/passwd",
        "a\\b",
        std::string("a\0b", 3),
        ".hidden",
        "a..b",
        "with space",
        "save00.prev",
        "save00.corrupt-1",
        std::string(201, 'x'),
    };
    auto store = freshStore();
    for (const std::string& name : unsafe) {
        SCOPED_TRACE(name);
        EXPECT_THROW(store->save(name, "tag", 1), std::invalid_argument);
        EXPECT_THROW(store->load<int>(name, "tag"), std::invalid_argument);
        EXPECT_THROW(store->exists(name), std::invalid_argument);
        EXPECT_THROW(store->exists(name, "tag"), std::invalid_argument);
        EXPECT_THROW(store->deleteFile(name), std::invalid_argument);
        EXPECT_THROW(SaveStore::parseAddress(name + "?tag=x"), std::invalid_argument);
    }
    EXPECT_TRUE(fs::is_empty(dir));
    try {
        store->save("../escape", "tag", 1);
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "invalid file name \"../escape\": it starts with '.'");
    }
    EXPECT_TRUE(store->save("prefs-2.v1_x", "tag", 1));  // what stays allowed
}

TEST_F(SaveStoreTest, AddressesSplitIntoFileAndTag) {
    struct Case {
        std::string address, file;
        std::optional<std::string> tag;
    };
    const Case cases[] = {
        {"save00?tag=timeStamp", "save00", "timeStamp"},
        {"save04", "save04", std::nullopt},
        {"myItem?tag=", "myItem", ""},
        {"save00?tag=a?tag=b", "save00", "a?tag=b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        engine::SaveAddress address = SaveStore::parseAddress(c.address);
        EXPECT_EQ(address.file, c.file);
        EXPECT_EQ(address.tag, c.tag);
    }
    EXPECT_THROW(SaveStore::parseAddress("save00?key=timeStamp"), std::invalid_argument);
    EXPECT_THROW(SaveStore::parseAddress("save00?"), std::invalid_argument);
    EXPECT_THROW(SaveStore::parseAddress("?tag=timeStamp"), std::invalid_argument);
}

TEST_F(SaveStoreTest, OpeningAnUnusableDirectoryIsReported) {
    writeFile(dir / "plain-file", "x");
    std::string error;
    EXPECT_EQ(SaveStore::open(dir / "plain-file" / "saves", error), nullptr);
    EXPECT_NE(error.find("cannot create the data directory " + (dir / "plain-file").string()),
              std::string::npos)
        << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);

    error.clear();
    EXPECT_NE(SaveStore::open(dir / "a" / "b", error), nullptr) << error;
    EXPECT_TRUE(fs::is_directory(dir / "a" / "b"));
}

TEST_F(SaveStoreTest, EachWriteKeepsThePreviousVersionAsBackup) {
    auto store = freshStore();
    ASSERT_TRUE(store->save("save00", "flag", 1));
    EXPECT_FALSE(fs::exists(dir / "save00.prev"));
    const std::string first = readFile(dir / "save00");
    ASSERT_TRUE(store->save("save00", "flag", 2));
    EXPECT_EQ(readFile(dir / "save00.prev"), first);
}

TEST_F(SaveStoreTest, SavingWhatTheFileAlreadyHoldsWritesNothing) {
    int writes = 0;
    engine::AtomicFile::afterStep = [&](std::string_view step, const fs::path& file) {
        if (step == "renamed" && file.filename() == "save00") ++writes;
    };
    auto store = freshStore();
    ASSERT_TRUE(store->save("save00", "flag", 1));
    ASSERT_TRUE(store->save("save00", "flag", 1));
    const std::string first = readFile(dir / "save00");
    ASSERT_TRUE(store->save("save00", "name", std::string("Vega")));
    ASSERT_TRUE(store->save("save00", "name", std::string("Vega")));
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(readFile(dir / "save00.prev"), first) << "an unchanged save replaced the backup";
    ASSERT_TRUE(store->save("save00", "flag", 2));
    EXPECT_EQ(writes, 3);
    engine::AtomicFile::afterStep = nullptr;
    auto later = freshStore();
    EXPECT_EQ(later->load<int>("save00", "flag"), 2);
    EXPECT_EQ(later->load<std::string>("save00", "name"), "Vega");
}

// At play the backup is the last version put on the disk, so a power cut that empties the newer
// ones still leaves it; once flushed, the version of then is the one kept.
TEST_F(SaveStoreTest, SavesAtPlayKeepTheLastVersionOnTheDiskAsBackup) {
    auto store = freshStore();
    ASSERT_TRUE(store->save("wallet", "money", 1));
    const std::string onDisk = readFile(dir / "wallet");
    store->setDurable(false);
    for (int money = 2; money <= 4; ++money) ASSERT_TRUE(store->save("wallet", "money", money));
    EXPECT_EQ(readFile(dir / "wallet.prev"), onDisk);
    EXPECT_EQ(freshStore()->load<int>("wallet", "money"), 4);
    ASSERT_TRUE(store->flush());
    const std::string flushed = readFile(dir / "wallet");
    ASSERT_TRUE(store->save("wallet", "money", 5));
    ASSERT_TRUE(store->save("wallet", "money", 6));
    EXPECT_EQ(readFile(dir / "wallet.prev"), flushed);
    store->setDurable(true);  // paused: this save and the ones before are on the disk
    ASSERT_TRUE(store->save("wallet", "money", 7));
    EXPECT_EQ(freshStore()->load<int>("wallet", "money"), 7);
    EXPECT_FALSE(hasTemporaryFile(dir, "wallet"));
}

// How a file can be damaged: a torn write, bytes from elsewhere, an empty file, a wrong document.
struct Damage {
    const char* name;
    std::string (*apply)(const std::string& good);
};

const Damage damages[] = {
    {"truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
    {"garbage", [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n\0\xff", 10); }},
    {"empty", [](const std::string&) { return std::string(); }},
    {"notAnObject", [](const std::string&) { return std::string("[1, 2, 3]"); }},
    // Parses as JSON but no double holds it: nlohmann refuses it with out_of_range.
    {"hugeNumber", [](const std::string&) { return std::string(R"({"timeStamp": 1e400})"); }},
    // Would overflow the stack when the document is copied or printed.
    {"deeplyNested",
     [](const std::string&) { return std::string(100000, '[') + std::string(100000, ']'); }},
};

TEST_F(SaveStoreTest, ACorruptFileIsKeptAsideAndTheLastGoodCopyRestored) {
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        fs::remove_all(dir);
        fs::create_directory(dir);
        {
            auto store = freshStore();
            ASSERT_TRUE(store->save("save00", "timeStamp", std::int64_t{100}));
            ASSERT_TRUE(store->save("save00", "timeStamp", std::int64_t{200}));
        }
        const std::string damaged = damage.apply(readFile(dir / "save00"));
        writeFile(dir / "save00", damaged);

        LogCapture capture;
        EXPECT_EQ(freshStore()->load<std::int64_t>("save00", "timeStamp"), 100);
        EXPECT_EQ(readFile(dir / "save00.corrupt-1"), damaged);
        EXPECT_EQ(capture.countContaining("SaveStore: save00 does not parse ("), 1);
        EXPECT_EQ(capture.countContaining("); kept aside as save00.corrupt-1"), 1);
        EXPECT_TRUE(capture.has("SaveStore: save00 recovered from its last good copy save00.prev"));

        // The good copy is back in place: the next start reads it without a word.
        capture.clear();
        EXPECT_EQ(freshStore()->load<std::int64_t>("save00", "timeStamp"), 100);
        EXPECT_TRUE(capture.lines().empty());
    }
}

TEST_F(SaveStoreTest, ACorruptFileWithNoGoodCopyReadsAsAbsentAndCanBeSavedAgain) {
    {
        auto store = freshStore();
        ASSERT_TRUE(store->save("save00", "timeStamp", std::int64_t{100}));
    }
    writeFile(dir / "save00", "{\"timeStamp\": {\"type\": \"int64\", \"val");

    LogCapture capture;
    auto store = freshStore();
    EXPECT_FALSE(store->exists("save00"));
    EXPECT_EQ(store->load<std::int64_t>("save00", "timeStamp"), std::nullopt);
    EXPECT_EQ(capture.countContaining("SaveStore: save00 does not parse ("), 1);
    EXPECT_TRUE(fs::exists(dir / "save00.corrupt-1"));

    ASSERT_TRUE(store->save("save00", "timeStamp", std::int64_t{300}));
    EXPECT_EQ(freshStore()->load<std::int64_t>("save00", "timeStamp"), 300);
    EXPECT_TRUE(fs::exists(dir / "save00.corrupt-1"));  // still there for a maintainer
}

TEST_F(SaveStoreTest, ADamagedBackupIsKeptAsideToo) {
    {
        auto store = freshStore();
        ASSERT_TRUE(store->save("save00", "flag", 1));
        ASSERT_TRUE(store->save("save00", "flag", 2));
    }
    writeFile(dir / "save00", "{");
    writeFile(dir / "save00.prev", "}");

    LogCapture capture;
    EXPECT_EQ(freshStore()->load<int>("save00", "flag"), std::nullopt);
    EXPECT_EQ(readFile(dir / "save00.corrupt-1"), "{");
    EXPECT_EQ(readFile(dir / "save00.prev.corrupt-1"), "}");
    EXPECT_EQ(capture.countContaining("SaveStore: the backup save00.prev does not parse either ("),
              1);
    EXPECT_FALSE(fs::exists(dir / "save00"));
    EXPECT_FALSE(fs::exists(dir / "save00.prev"));
}

TEST_F(SaveStoreTest, RepeatedCorruptionNeverOverwritesAKeptCopy) {
    for (const char* damaged : {"first damage", "second damage"}) {
        {
            auto store = freshStore();
            ASSERT_TRUE(store->save("save00", "flag", 1));
        }
        writeFile(dir / "save00", damaged);
        LogCapture capture;
        EXPECT_EQ(freshStore()->load<int>("save00", "flag"), std::nullopt);
    }
    EXPECT_EQ(readFile(dir / "save00.corrupt-1"), "first damage");
    EXPECT_EQ(readFile(dir / "save00.corrupt-2"), "second damage");
}

// Parses, but what is under the tag is not what the reader needs: as damaging as a torn file,
// so the game must not read it as absent and save its defaults over the last good copy.
TEST_F(SaveStoreTest, AValueThatDoesNotFitItsTypeIsKeptAsideAndTheLastGoodCopyUsed) {
    using Wallet = std::map<std::string, sample::Item>;
    const struct {
        const char* name;
        const char* value;
    } unfit[] = {
        {"amountAsNumber",
         R"({"type": "map<string,Item>", "value": {"m": {"type": 0, "num": 5}}})"},
        {"otherTypeName", R"({"type": "map<string,Itex>", "value": {}})"},
        {"untyped", R"({"m": {"type": 0, "num": "5"}})"},
        {"wrongShape", R"({"type": "map<string,Item>", "value": [1, 2]})"},
    };
    const Wallet good{{"m", {0, "100"}}};
    for (const auto& damage : unfit) {
        SCOPED_TRACE(damage.name);
        fs::remove_all(dir);
        fs::create_directory(dir);
        {
            auto store = freshStore();
            ASSERT_TRUE(store->save("myItem", "", good));
            ASSERT_TRUE(store->save("myItem", "", Wallet{{"m", {0, "200"}}}));
        }
        const std::string damaged = std::string(R"({"": )") + damage.value + "}";
        writeFile(dir / "myItem", damaged);

        LogCapture capture;
        auto store = freshStore();
        EXPECT_EQ(store->load<Wallet>("myItem", ""), good);
        EXPECT_EQ(readFile(dir / "myItem.corrupt-1"), damaged);
        EXPECT_EQ(capture.countContaining("; kept aside as myItem.corrupt-1"), 1);
        EXPECT_TRUE(capture.has("SaveStore: myItem recovered from its last good copy myItem.prev"));
        // The next save keeps the good copy as its backup, and a later start reads quietly.
        ASSERT_TRUE(store->save("myItem", "", Wallet{{"m", {0, "101"}}}));
        capture.clear();
        EXPECT_EQ(nlohmann::json::parse(readFile(dir / "myItem.prev"))[""]["value"]["m"]["num"],
                  "100");
        EXPECT_EQ(freshStore()->load<Wallet>("myItem", ""), (Wallet{{"m", {0, "101"}}}));
        EXPECT_TRUE(capture.lines().empty());
    }
}

// Links and pipes planted in a shared data directory: nothing outside it is ever written, and
// nothing that is not a regular file is read as a save.
TEST_F(SaveStoreTest, PlantedLinksAndPipesAreNeverFollowed) {
    const fs::path victim = dir / "outside";
    fs::create_directory(dir / "data");
    const fs::path data = dir / "data";
    writeFile(victim, "precious");
    // The temporary names of earlier versions, and a loop.
    fs::create_symlink(victim, data / ".save00.tmp");
    fs::create_symlink(victim, data / ".save00.prev.tmp");
    fs::create_symlink(victim, data / ".write-probe");
    fs::create_symlink(data / "loop", data / "loop");
    std::string error;
    auto store = SaveStore::open(data, error);
    ASSERT_NE(store, nullptr) << error;
    ASSERT_TRUE(store->save("save00", "flag", 1));
    ASSERT_TRUE(store->save("save00", "flag", 2));
    EXPECT_EQ(readFile(victim), "precious");
    EXPECT_TRUE(fs::is_symlink(data / ".save00.tmp"));  // the store's sweep leaves links alone

    // A link or a pipe in place of a save is kept aside and the last good copy read; a pipe
    // would otherwise block the start for ever.
    fs::remove(data / "save00");
    fs::create_symlink(victim, data / "save00");
    LogCapture capture;
    EXPECT_EQ(SaveStore::open(data, error)->load<int>("save00", "flag"), 1);
    EXPECT_TRUE(
        capture.has("SaveStore: save00 does not parse (it is a symbolic link); kept aside "
                    "as save00.corrupt-1"));
    EXPECT_EQ(readFile(victim), "precious");
    ASSERT_EQ(::mkfifo((data / "save01").c_str(), 0644), 0);
    EXPECT_EQ(SaveStore::open(data, error)->load<int>("save01", "flag"), std::nullopt);
    EXPECT_TRUE(
        capture.has("SaveStore: save01 does not parse (it is not a regular file); kept "
                    "aside as save01.corrupt-1"));
}

TEST_F(SaveStoreTest, AChangeWritesItsFilesTogetherWhenItEnds) {
    auto store = freshStore();
    ASSERT_TRUE(store->save("myItem", "", 1));
    {
        SaveStore::Change purchase(*store);
        ASSERT_TRUE(store->save("myItem", "", 2));
        ASSERT_TRUE(store->save("MyPlnt", "", 3));
        {
            SaveStore::Change inner(*store);  // joins the outer one
            ASSERT_TRUE(store->save("myZodiac", "", 4));
        }
        EXPECT_EQ(store->load<int>("myItem", ""), 2);  // the store reads its newest values
        EXPECT_EQ(freshStore()->load<int>("myItem", ""), 1);
        EXPECT_FALSE(fs::exists(dir / "MyPlnt"));
        EXPECT_FALSE(fs::exists(dir / "myZodiac"));
        EXPECT_TRUE(purchase.commit());
        EXPECT_TRUE(purchase.commit());  // once only
    }
    auto reread = freshStore();
    EXPECT_EQ(reread->load<int>("myItem", ""), 2);
    EXPECT_EQ(reread->load<int>("MyPlnt", ""), 3);
    EXPECT_EQ(reread->load<int>("myZodiac", ""), 4);
    EXPECT_FALSE(fs::exists(dir / SaveStore::journalName));

    // One that cannot be written leaves every file as it was.
    {
        SaveStore::Change purchase(*store);
        store->save("myItem", "", 5);
        store->save("MyPlnt", "", 6);
        lumenhall::testing::FileSizeLimit fullDisk;
        LogCapture capture;
        EXPECT_FALSE(purchase.commit());
        EXPECT_EQ(capture.countContaining("SaveStore: cannot save MyPlnt, myItem: "), 1);
    }
    EXPECT_EQ(store->load<int>("myItem", ""), 2);
    EXPECT_EQ(freshStore()->load<int>("myItem", ""), 2);
    EXPECT_EQ(freshStore()->load<int>("MyPlnt", ""), 3);
}

// The writer killed after every step of a change, one step further each round: the next start
// finds the three files all as before or all as after, never a mix.
TEST_F(SaveStoreTest, AChangeKilledAtEveryStepIsWhollyThereOrNotAtAll) {
    const std::array<std::string, 3> files{"myItem", "MyPlnt", "myZodiac"};
    int completedAt = -1;
    for (int stop = 0; stop < 40 && completedAt < 0; ++stop) {
        SCOPED_TRACE("killed after step " + std::to_string(stop));
        fs::remove_all(dir);
        fs::create_directory(dir);
        {
            auto store = freshStore();
            for (const std::string& f : files) ASSERT_TRUE(store->save(f, "", 1));
        }
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int steps = 0;
            engine::AtomicFile::afterStep = [&](std::string_view, const fs::path&) {
                if (steps++ == stop) ::_exit(0);
            };
            auto store = freshStore();
            SaveStore::Change purchase(*store);
            for (const std::string& f : files) store->save(f, "", 2);
            purchase.commit();
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 3) completedAt = stop;

        LogCapture capture;
        auto store = freshStore();
        const auto first = store->load<int>(files[0], "");
        for (const std::string& f : files) EXPECT_EQ(store->load<int>(f, ""), first) << f;
        EXPECT_FALSE(fs::exists(dir / SaveStore::journalName));
        EXPECT_EQ(freshStore()->load<int>(files[2], ""), first);
        if (completedAt >= 0) {
            EXPECT_EQ(first, 2);
        }
    }
    EXPECT_GT(completedAt, 8) << "the change finished in fewer steps than it has";
}

TEST_F(SaveStoreTest, ADamagedJournalIsKeptAsideAndTheFilesLeftAsTheyAre) {
    ASSERT_TRUE(freshStore()->save("myItem", "", 1));
    for (const char* journal :
         {R"({"files": {"myItem": 5}})", R"({"files": {"../x": "{}"}})", R"({"files")"}) {
        SCOPED_TRACE(journal);
        writeFile(dir / SaveStore::journalName, journal);
        LogCapture capture;
        EXPECT_EQ(freshStore()->load<int>("myItem", ""), 1);
        EXPECT_EQ(
            capture.countContaining("SaveStore: the journal of an unfinished change is damaged ("),
            1);
        EXPECT_FALSE(fs::exists(dir / SaveStore::journalName));
    }
    EXPECT_TRUE(fs::exists(dir / (std::string(SaveStore::journalName) + ".corrupt-3")));
}

// A player's phone can die at any moment of a save: whatever the moment, the file must read as
// the old value or the new one. A child process rewrites one large file in a loop, alternating
// two values that differ in every byte, and reports each finished save through a pipe. It is
// killed after a random number of finished saves plus a random part of one save's duration (as
// long as saves take on this disk), so the kill lands anywhere in a save however slow the disk.
TEST_F(SaveStoreTest, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewValue) {
    writerKilledAtAnyMoment(true);
}

// The same for the saves of a game at play, which do not wait for the disk.
TEST_F(SaveStoreTest, AWriterKilledAtAnyMomentOfPlayLeavesTheOldOrTheNewValue) {
    writerKilledAtAnyMoment(false);
}

void SaveStoreTest::writerKilledAtAnyMoment(bool durable) {
    using Value = std::vector<std::string>;
    const Value first(8, std::string(8000, 'a'));
    const Value second(8, std::string(8000, 'b'));
    // Every child inherits this store with the file already read, so it starts writing at once.
    auto writer = freshStore();
    writer->setDurable(durable);
    const auto timingStart = std::chrono::steady_clock::now();
    const int timedSaves = 6;
    for (int i = 0; i < timedSaves; ++i)
        ASSERT_TRUE(writer->save("big", "", i % 2 ? first : second));
    const auto saveMicros =
        std::max<long long>(1, std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now() - timingStart)
                                       .count() /
                                   timedSaves);

    int finished[2];
    ASSERT_EQ(::pipe(finished), 0);
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> wholeSaves(0, 2);
    std::uniform_int_distribution<long long> killAfterMicros(0, saveMicros * 3 / 2);
    int roundsWithASave = 0, killedMidWrite = 0;
    bool onDiskIsFirst = true;
    const int rounds = 250;
    for (int round = 0; round < rounds; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The first save of each child replaces what is on disk with the other value.
            for (bool writeFirst = !onDiskIsFirst;; writeFirst = !writeFirst) {
                writer->save("big", "", writeFirst ? first : second);
                const char done = 1;
                if (::write(finished[1], &done, 1) != 1) ::_exit(1);
            }
        }
        int saves = wholeSaves(random);
        for (int n = 0; n < saves; ++n) {
            char done = 0;
            ASSERT_EQ(::read(finished[0], &done, 1), 1) << "round " << round;
        }
        ::usleep(static_cast<useconds_t>(killAfterMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own in round " << round;
        killedMidWrite += hasTemporaryFile(dir, "big");
        // What the child reported after the saves waited for above.
        int unread = 0;
        ASSERT_EQ(::ioctl(finished[0], FIONREAD, &unread), 0);
        for (char drained[64]; unread > 0;) {
            const auto n =
                ::read(finished[0], drained, std::min<std::size_t>(unread, sizeof drained));
            ASSERT_GT(n, 0);
            unread -= static_cast<int>(n);
            saves += static_cast<int>(n);
        }

        LogCapture capture;
        std::optional<Value> loaded = freshStore()->load<Value>("big", "");
        ASSERT_TRUE(loaded.has_value()) << "round " << round;
        ASSERT_TRUE(capture.lines().empty())
            << "round " << round << ": " << capture.lines()[0].text;
        // The child may die between finishing a save and reporting it: one more save than
        // reported is the only other state the file may be in.
        auto valueAfter = [&](int n) { return (onDiskIsFirst != (n % 2 == 1)) ? first : second; };
        ASSERT_TRUE(*loaded == valueAfter(saves) || *loaded == valueAfter(saves + 1))
            << "round " << round << ": " << saves << " finished saves";
        onDiskIsFirst = *loaded == first;
        roundsWithASave += saves > 0;
        if (fs::exists(dir / "big.prev")) {
            auto backup = nlohmann::json::parse(readFile(dir / "big.prev"));
            const auto value = backup.at("").at("value").get<Value>();
            ASSERT_TRUE(value == first || value == second) << "round " << round;
        }
    }
    ::close(finished[0]);
    ::close(finished[1]);
    // Saves finished between kills, and some kills landed inside a save (a temporary file left
    // behind), which is the moment this test is about.
    EXPECT_GT(roundsWithASave, 0);
    EXPECT_GT(killedMidWrite, 0);
    std::printf("%d rounds of saves of %lld us: %d with finished saves, killed inside a write %d\n",
                rounds, saveMicros, roundsWithASave, killedMidWrite);
}

}  // namespace
