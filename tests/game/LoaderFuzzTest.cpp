// Damaged files, made at random from a fixed seed and bounded in number, fed to every loader of
// the player's files: the game always starts, never hangs, and never saves a first start's
// progress over a good copy.

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/notification/LocalNotifications.h"
#include "engine/save/Preferences.h"
#include "engine/save/SaveStore.h"
#include "game/economy/DataMgr.h"
#include "game/save/SaveMgr.h"
#include "tests/game/EconomyScene.h"
#include "tests/support/TempDir.h"

namespace lumenhall {
namespace {

namespace fs = std::filesystem;
using engine::BigInt;
using testing::readFile;
using testing::writeFile;

// Figures no single damaged byte can turn into a first start's: a flipped bit leaves another
// valid figure or unreadable text, never 0, level 1 or an unprojected constellation.
const BigInt kMoney(987654321);
const BigInt kShards(123456);
constexpr int kLevel = 12;
constexpr const char* kUserId = "b7f3c2d1-well-kept";

// Each file's backup made a copy of it, as a second save of the same figures would have left it.
void keepLastGoodCopies(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.front() == '.' || name.ends_with(".prev")) continue;
        fs::copy_file(entry.path(), dir / (name + ".prev"), fs::copy_options::overwrite_existing);
    }
}

// A museum some hours in, whose last good copies hold the same.
void writeGoodFiles(const fs::path& dir) {
    std::string error;
    auto store = engine::SaveStore::open(dir, error);
    ASSERT_NE(store, nullptr) << error;
    OrderedMap<std::string, MyZodiac> zodiacs;
    zodiacs.insert("Cassiopeia", MyZodiac{"Cassiopeia", true, 0});
    auto prefs = engine::Preferences::open(dir, error);
    engine::LocalNotifications notifications;
    notifications.keepIn(dir);
    engine::NotificationChannel channel;
    channel.id = "comeback";
    notifications.registerChannel(channel);
    store->save(DataMgr::ITEM_SAVE_STR, "",
                std::map<ItemType, MyItem>{{ItemType::Money, {ItemType::Money, kMoney}},
                                           {ItemType::Shard, {ItemType::Shard, kShards}}});
    store->save(DataMgr::PLNT_SAVE_STR, "",
                std::map<std::string, MyPlnt>{{"normal", {"normal", kLevel}}});
    store->save(DataMgr::ZODIAC_SAVE_STR, "", zodiacs);
    store->save("save04", "crntLang", LangType::ko);
    prefs->setString("user_id", kUserId);
    prefs->save();
    engine::Notification reminder;
    reminder.title = "Lumenhall";
    reminder.text = "come back";
    reminder.fireTime = engine::DateTime::fromCivil(2027, 1, 1);
    notifications.send(reminder, "comeback");
    keepLastGoodCopies(dir);
}

// One way to damage a file, chosen by the seeded generator.
std::string mutate(const std::string& good, std::mt19937& random, int kind) {
    std::uniform_int_distribution<std::size_t> anywhere(0, good.empty() ? 0 : good.size() - 1);
    switch (kind) {
        case 0:  // a torn write
            return good.substr(0, anywhere(random));
        case 1: {  // one bit flipped
            std::string flipped = good;
            flipped[anywhere(random)] ^= static_cast<char>(1 << (random() % 8));
            return flipped;
        }
        case 2: {  // a value of the wrong kind where the first value stood
            const char* wrong[] = {"\"x\"", "[]", "{}", "1", "null", "true", "-1", "0.5"};
            const std::size_t at = good.find("\"value\": ");
            if (at == std::string::npos) return good + "x";
            const std::size_t from = at + 9;
            std::size_t to = from;
            int depth = 0;
            do {
                const char c = good[to];
                depth += (c == '[' || c == '{') - (c == ']' || c == '}');
                ++to;
            } while (to < good.size() && (depth > 0 || (good[to] != ',' && good[to] != '\n')));
            return good.substr(0, from) + wrong[random() % 8] + good.substr(to);
        }
        case 3: {  // a number no double holds, where the first digit stood
            const std::size_t at = good.find_first_of("0123456789");
            return at == std::string::npos ? good
                                           : good.substr(0, at) + "1e400" + good.substr(at + 1);
        }
        default:  // nested far past any document the game writes
            return std::string(20000 + random() % 80000, '[');
    }
}

constexpr int kKinds = 5;
constexpr int kCasesPerFile = 12;

struct Outcome {
    BigInt money, shards;
    int level = 0;
    bool projected = false;
    int lang = 0;
    bool operator==(const Outcome&) const = default;
};

Outcome startOn(const fs::path& dir, double playSeconds) {
    testing::EconomyScene world(dir);
    world.load();
    world.seconds(playSeconds);  // the wallet is saved every second
    DataMgr& data = world.data();
    const MyZodiac* cassiopeia = data.GetMyZodiac("Cassiopeia");
    return {data.myItemMap.at(ItemType::Money).num, data.myItemMap.at(ItemType::Shard).num,
            data.GetMyPlnt(DataMgr::kPlanetId)->lv, cassiopeia && cassiopeia->isProjected,
            static_cast<int>(world.save().crntLang)};
}

class LoaderFuzz : public ::testing::TestWithParam<std::string> {};

// Each case: good files, one of them damaged, a start that plays a second (saving the wallet),
// then a second start on what the first left.
TEST_P(LoaderFuzz, NoDamageCrashesTheStartOrReplacesTheProgressWithAFirstStarts) {
    const std::string file = GetParam();
    std::mt19937 random(std::hash<std::string>{}(file) ^ 20261225u);
    const Outcome good{kMoney, kShards, kLevel, true, static_cast<int>(LangType::ko)};
    testing::TempDir goodFiles;
    writeGoodFiles(goodFiles.path());
    for (int n = 0; n < kCasesPerFile + 2; ++n) {
        testing::TempDir dir;
        fs::copy(goodFiles.path(), dir.path(), fs::copy_options::recursive);
        const fs::path target = dir.path() / file;
        const fs::path outside = dir.path() / "outside";
        std::string damage;
        if (n < kCasesPerFile) {
            damage = "kind " + std::to_string(n % kKinds);
            writeFile(target, mutate(readFile(target), random, n % kKinds));
        } else if (n == kCasesPerFile) {
            // A link planted in place of the file, to a planted document.
            damage = "link";
            writeFile(outside, readFile(target));
            fs::remove(target);
            fs::create_symlink(outside, target);
        } else {
            damage = "pipe";
            fs::remove(target);
            ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
        }
        SCOPED_TRACE(file + ", case " + std::to_string(n) + " (" + damage + ")");
        const std::string planted = fs::exists(outside) ? readFile(outside) : "";

        engine::LogCapture quiet;
        const Outcome first = startOn(dir.path(), 1.1);
        const bool keptAside = fs::exists(dir.path() / (file + ".corrupt-1"));
        EXPECT_GT(first.money, 0);
        EXPECT_GT(first.shards, 0);
        EXPECT_GT(first.level, 1);
        EXPECT_TRUE(first.projected);
        EXPECT_GE(first.lang, 0);
        EXPECT_LE(first.lang, 3);
        // A damaged file set aside is replaced by its good copy, as a whole.
        if (keptAside && file != "save04") {
            EXPECT_EQ(first, good);
        }
        // The second start finds what the first played on, not a fresh museum.
        EXPECT_EQ(startOn(dir.path(), 0), first);
        if (!planted.empty()) {
            EXPECT_EQ(readFile(outside), planted);
        }

        // The device's files beside the saves read without a crash, and a damaged one falls
        // back to its good copy.
        std::string error;
        auto prefs = engine::Preferences::open(dir.path(), error);
        ASSERT_NE(prefs, nullptr) << error;
        engine::LocalNotifications notifications;
        notifications.keepIn(dir.path());
        if (fs::exists(dir.path() / "prefs.json.corrupt-1")) {
            EXPECT_EQ(prefs->getString("user_id"), kUserId);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PlayerFiles, LoaderFuzz,
                         ::testing::Values("myItem", "MyPlnt", "myZodiac", "save04", "prefs.json",
                                           "localNotifications.json"),
                         [](const auto& param) {
                             std::string name = param.param;
                             for (char& c : name) {
                                 if (c == '.') c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace lumenhall
