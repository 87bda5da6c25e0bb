// The player's progress through damaged files, planted links, crashes in a purchase and a
// second game on the same files: never lost, paid twice or replaced by a first start's.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/notification/LocalNotifications.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/Preferences.h"
#include "engine/save/SaveStore.h"
#include "game/economy/DataMgr.h"
#include "game/save/SaveMgr.h"
#include "game/sky/SkyMgr.h"
#include "game/ui/BtnBase.h"
#include "game/ui/PlntMenuPnlCtrl.h"
#include "game/ui/ViewMgr.h"
#include "game/ui/ZodiacMenuPnlCtrl.h"
#include "tests/game/EconomyScene.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TempDir.h"

namespace lumenhall {
namespace {

namespace fs = std::filesystem;
using engine::BigInt;
using engine::LogCapture;
using testing::readFile;
using testing::writeFile;

using Wallet = std::map<ItemType, MyItem>;
using Planets = std::map<std::string, MyPlnt>;
using Zodiacs = OrderedMap<std::string, MyZodiac>;

// Figures no single damaged byte can turn into a first start's: a bit flip leaves them other
// valid figures or unreadable text, never 0, level 1 or an unprojected constellation.
const BigInt kGoodMoney(987654321);
const BigInt kGoodShards(123456);
constexpr int kGoodLevel = 12;

// Each file's backup made a copy of it, as a second save of the same figures would have left it.
void keepLastGoodCopies(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.front() == '.' || name.ends_with(".prev")) continue;
        fs::copy_file(entry.path(), dir / (name + ".prev"), fs::copy_options::overwrite_existing);
    }
}

// A museum some hours in, whose last good copies hold the same.
void writeGoodProgress(const fs::path& dir) {
    std::string error;
    auto store = engine::SaveStore::open(dir, error);
    ASSERT_NE(store, nullptr) << error;
    Zodiacs zodiacs;
    zodiacs.insert("Cassiopeia", MyZodiac{"Cassiopeia", true, 0});
    store->save(DataMgr::ITEM_SAVE_STR, "",
                Wallet{{ItemType::Money, {ItemType::Money, kGoodMoney}},
                       {ItemType::Shard, {ItemType::Shard, kGoodShards}}});
    store->save(DataMgr::PLNT_SAVE_STR, "", Planets{{"normal", {"normal", kGoodLevel}}});
    store->save(DataMgr::ZODIAC_SAVE_STR, "", zodiacs);
    store->save("save04", "crntLang", LangType::ko);
    keepLastGoodCopies(dir);
}

// What a start of the game reads from the files: a fresh store and the economy loaded on it.
struct Progress {
    BigInt money, shards;
    int level = 0;
    bool cassiopeiaProjected = false;
    LangType lang = LangType::ja;
    bool operator==(const Progress&) const = default;
};

Progress load(testing::EconomyScene& world) {
    world.load();
    DataMgr& data = world.data();
    const MyZodiac* cassiopeia = data.GetMyZodiac("Cassiopeia");
    return {data.myItemMap.at(ItemType::Money).num, data.myItemMap.at(ItemType::Shard).num,
            data.GetMyPlnt(DataMgr::kPlanetId)->lv, cassiopeia && cassiopeia->isProjected,
            world.save().crntLang};
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// ---- damaged files, each the smallest change that shows the fault ------------------------

struct Damage {
    const char* name;
    std::string file;
    std::string (*apply)(const std::string& good);
};

const Damage kDamages[] = {
    // Parses, but the amount is not text: once read as "no wallet", then saved as zeros.
    {"amountAsNumber", "myItem",
     [](const std::string& g) { return replaced(g, "\"987654321\"", "987654321"); }},
    {"negativeAmount", "myItem",
     [](const std::string& g) { return replaced(g, "\"987654321\"", "\"-5\""); }},
    {"hugeNumber", "myItem",
     [](const std::string& g) { return replaced(g, "\"type\": 0", "\"type\": 1e400"); }},
    {"recordUnderAnotherCurrency", "myItem",
     [](const std::string& g) { return replaced(g, "\"type\": 0", "\"type\": 1"); }},
    // A level of -2^31 made the tutorial's cost sum loop 2^31 times at start.
    {"levelFarBelowOne", "MyPlnt",
     [](const std::string& g) { return replaced(g, "\"lv\": 12", "\"lv\": -2147483648"); }},
    {"levelZero", "MyPlnt",
     [](const std::string& g) { return replaced(g, "\"lv\": 12", "\"lv\": 0"); }},
    {"levelAsText", "MyPlnt",
     [](const std::string& g) { return replaced(g, "\"lv\": 12", "\"lv\": \"12\""); }},
    {"planetUnderAnotherId", "MyPlnt",
     [](const std::string& g) { return replaced(g, "\"normal\": {", "\"nprmal\": {"); }},
    {"deeplyNested", "MyPlnt",
     [](const std::string&) { return std::string(50000, '[') + std::string(50000, ']'); }},
    {"projectedAsText", "myZodiac",
     [](const std::string& g) {
         return replaced(g, "\"isProjected\": true", "\"isProjected\": \"yes\"");
     }},
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class DamagedProgress : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedProgress, IsKeptAsideAndTheLastGoodCopyPlayedAndSavedOn) {
    const Damage& damage = GetParam();
    testing::TempDir dir;
    writeGoodProgress(dir.path());
    const fs::path file = dir.path() / damage.file;
    const std::string damaged = damage.apply(readFile(file));
    writeFile(file, damaged);

    LogCapture capture;
    const Progress good{kGoodMoney, kGoodShards, kGoodLevel, true, LangType::ko};
    {
        testing::EconomyScene world(dir.path());
        EXPECT_EQ(load(world), good);
        world.seconds(1.5);  // the wallet is saved every second
    }
    EXPECT_EQ(readFile(dir.path() / (damage.file + ".corrupt-1")), damaged);
    EXPECT_TRUE(capture.has("SaveStore: " + damage.file + " recovered from its last good copy " +
                            damage.file + ".prev"));
    // The next start plays on the good progress: nothing was saved over it.
    testing::EconomyScene again(dir.path());
    EXPECT_EQ(load(again), good);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedProgress, ::testing::ValuesIn(kDamages),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(LoadedSettings, ALanguageThatIsNoneOfTheGamesIsChosenAgainWithAnError) {
    testing::TempDir dir;
    writeGoodProgress(dir.path());
    const fs::path settings = dir.path() / "save04";
    writeFile(settings, replaced(readFile(settings), "\"value\": 3", "\"value\": 99"));
    LogCapture capture;
    testing::EconomyScene world(dir.path(), &testing::gameMaster(), "ko-KR");
    world.load();
    EXPECT_TRUE(
        capture.has("SaveMgr: the stored language 99 is none of the game's; it is chosen "
                    "again"));
    EXPECT_EQ(world.save().crntLang, MstMgr::firstRunLang("ko-KR"));
    EXPECT_NE(world.mst().GetText("money_not_enough"), MstMgr::NO_KEY_TEXT);
}

// A save from before purchases were written as one could hold the level without the
// constellation it unlocked; unlocked at the next start, it is not lost for good.
TEST(LoadedProgress, AConstellationWhoseLevelHasPassedIsUnlockedAtLoad) {
    testing::GameWorld world;
    {
        std::string error;
        auto store = engine::SaveStore::open(world.dataDir(), error);
        store->save(DataMgr::PLNT_SAVE_STR, "", Planets{{"normal", {"normal", 21}}});
    }
    LogCapture capture;
    world.start();
    ASSERT_TRUE(world.started());
    DataMgr& data = *DataMgr::Instance();
    for (const char* id : {"Cassiopeia", "Capricorn"}) {
        const MyZodiac* owned = data.GetMyZodiac(id);
        ASSERT_NE(owned, nullptr) << id;
        EXPECT_FALSE(owned->isProjected);
    }
    EXPECT_EQ(data.GetMyZodiac("Virgo"), nullptr);  // at 45, not yet
    EXPECT_TRUE(
        capture.has("SkyMgr: the planet is at level 21 but Cassiopeia, Capricorn had not "
                    "been unlocked; unlocked now"));
    world.restart();
    capture.clear();
    world.start();
    EXPECT_NE(DataMgr::Instance()->GetMyZodiac("Capricorn"), nullptr);
    EXPECT_EQ(capture.countContaining("had not been unlocked"), 0);
}

// ---- a purchase killed at every step ------------------------------------------------------

// What a start finds on the disk: the store opened afresh (which finishes an interrupted
// change) and the three records read as the game reads them.
struct Saved {
    BigInt money, shards;
    int level = 1;
    bool cassiopeiaOwned = false, cassiopeiaProjected = false;
};

Saved onDisk(const fs::path& dir) {
    std::string error;
    auto store = engine::SaveStore::open(dir, error);
    EXPECT_NE(store, nullptr) << error;
    Saved found;
    Wallet wallet = store->load<Wallet>(DataMgr::ITEM_SAVE_STR, "").value_or(Wallet{});
    found.money = wallet[ItemType::Money].num;
    found.shards = wallet[ItemType::Shard].num;
    Planets planets = store->load<Planets>(DataMgr::PLNT_SAVE_STR, "").value_or(Planets{});
    if (planets.contains("normal")) found.level = planets["normal"].lv;
    Zodiacs zodiacs = store->load<Zodiacs>(DataMgr::ZODIAC_SAVE_STR, "").value_or(Zodiacs{});
    const MyZodiac* cassiopeia = zodiacs.find("Cassiopeia");
    found.cassiopeiaOwned = cassiopeia != nullptr;
    found.cassiopeiaProjected = cassiopeia && cassiopeia->isProjected;
    return found;
}

void copyFiles(const fs::path& from, const fs::path& to) {
    for (const auto& entry : fs::directory_iterator(to)) fs::remove_all(entry.path());
    for (const auto& entry : fs::directory_iterator(from))
        fs::copy(entry.path(), to / entry.path().filename());
}

// Runs `purchase` in a child process that ends itself once `stop` durable steps of the writer
// have reached the disk, as a crash there would. True when the purchase finished first.
bool purchaseStoppedAfter(int stop, const std::function<void()>& purchase) {
    pid_t child = ::fork();
    if (child == 0) {
        int steps = 0;
        engine::AtomicFile::afterStep = [&](std::string_view, const fs::path&) {
            if (++steps == stop) ::_exit(0);
        };
        purchase();
        ::_exit(3);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    return WIFEXITED(status) && WEXITSTATUS(status) == 3;
}

// The purchase killed after its first step, then after its second, and so on until it runs to
// the end, each time on the same files: `check` sees what the next start would find.
int killAtEveryStep(testing::GameWorld& world, const std::function<void()>& purchase,
                    const std::function<void(const Saved&)>& check) {
    testing::TempDir before;
    copyFiles(world.dataDir(), before.path());
    int stop = 1;
    for (bool finished = false; !finished; ++stop) {
        SCOPED_TRACE("killed after step " + std::to_string(stop));
        EXPECT_LT(stop, 60) << "the purchase never finished";
        if (stop >= 60) break;
        copyFiles(before.path(), world.dataDir());
        finished = purchaseStoppedAfter(stop, purchase);
        check(onDisk(world.dataDir()));
    }
    copyFiles(before.path(), world.dataDir());
    return stop - 1;
}

struct PurchaseCrash : ::testing::Test {
    testing::GameWorld world;
    DataMgr* data = nullptr;

    void SetUp() override {
        world.start();
        ASSERT_TRUE(world.started());
        data = DataMgr::Instance();
    }
    // The records in memory written as they stand, the way an earlier purchase left them.
    void saveAll() {
        SaveMgr::Instance()->saveTogether([&] {
            data->updateItemAllImmediate();
            SaveMgr::Instance()->save(DataMgr::PLNT_SAVE_STR, data->myPlntMap);
            SaveMgr::Instance()->save(DataMgr::ZODIAC_SAVE_STR, data->myZodiacMap);
        });
    }
};

// The planet menu's level-up that unlocks Cassiopeia (9 -> 10): a crash used to keep the money
// spent without the level, or the level without the constellation, which unlocks only then.
TEST_F(PurchaseCrash, ALevelUpKilledAtAnyStepLeavesMoneyLevelAndConstellationTogether) {
    data->GetMyPlnt(DataMgr::kPlanetId)->lv = 9;
    const BigInt cost = data->getPlntUpgradeCost(0);
    const BigInt money = cost + 1000;
    data->myItemMap.at(ItemType::Money).num = money;
    saveAll();
    ViewMgr::Instance()->showPlntMenu();
    world.frames(1);
    auto* menu = static_cast<PlntMenuPnlCtrl*>(ViewMgr::Instance()->plntMenuPnl.get());

    const int steps = killAtEveryStep(
        world, [&] { menu->upgradePlnt(); },
        [&](const Saved& found) {
            if (found.level == 9) {
                EXPECT_EQ(found.money, money);
                EXPECT_FALSE(found.cassiopeiaOwned);
            } else {
                EXPECT_EQ(found.level, 10);
                EXPECT_EQ(found.money, money - cost);
                EXPECT_TRUE(found.cassiopeiaOwned) << "the constellation was lost for good";
            }
        });
    EXPECT_GT(steps, 10) << "fewer steps than a journal and three files take";

    // Killed right after the change was committed (its journal in place, no file written):
    // the game starts on the purchase as a whole.
    world.kill();
    world.start();
    ViewMgr::Instance()->showPlntMenu();
    world.frames(1);
    menu = static_cast<PlntMenuPnlCtrl*>(ViewMgr::Instance()->plntMenuPnl.get());
    purchaseStoppedAfter(2, [&] { menu->upgradePlnt(); });
    ASSERT_TRUE(fs::exists(world.dataDir() / engine::SaveStore::journalName));
    world.kill();
    world.start();
    ASSERT_TRUE(world.started());
    EXPECT_EQ(DataMgr::Instance()->GetMyPlnt(DataMgr::kPlanetId)->lv, 10);
    EXPECT_EQ(DataMgr::Instance()->myItemMap.at(ItemType::Money).num, money - cost);
    EXPECT_NE(DataMgr::Instance()->GetMyZodiac("Cassiopeia"), nullptr);
    EXPECT_FALSE(fs::exists(world.dataDir() / engine::SaveStore::journalName));
}

// Projecting Cassiopeia: the shards are spent exactly when the projection is kept.
TEST_F(PurchaseCrash, AProjectionKilledAtAnyStepSpendsTheShardsOnlyWithTheProjection) {
    data->insertZodiac({data->CreateInitMyZodiac("Cassiopeia")});
    const BigInt cost = data->getZodiacCreateCost();
    const BigInt shards = cost + 7;
    data->myItemMap.at(ItemType::Shard).num = shards;
    saveAll();
    ViewMgr::Instance()->showStarMenu();
    world.frames(1);
    auto* menu = static_cast<ZodiacMenuPnlCtrl*>(ViewMgr::Instance()->zodiacMenuPnl.get());
    menu->crntSelectedZodiacIndex = 0;

    const int steps = killAtEveryStep(
        world, [&] { world.tap(menu->projectZodiacBtn->object()); },
        [&](const Saved& found) {
            EXPECT_TRUE(found.cassiopeiaOwned);
            EXPECT_EQ(found.shards, found.cassiopeiaProjected ? shards - cost : shards);
        });
    EXPECT_GT(steps, 6);
    EXPECT_TRUE(onDisk(world.dataDir()).cassiopeiaOwned);
}

}  // namespace
}  // namespace lumenhall
