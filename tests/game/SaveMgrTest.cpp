// The save slots, the settings file and the whole-value files, through the
// real scenes on a real data directory.

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/audio/AudioMgr.h"
#include "game/economy/DataMgr.h"
#include "game/museum/MuseumMgr.h"
#include "game/save/SaveMgr.h"
#include "tests/support/GameWorld.h"

namespace lumenhall {
namespace {

using testing::GameWorld;

// Writes to the store directly, without SaveMgr, so a test can lay out slots before the game
// starts. The files are save00 to save02, and both tutorial flags get the same value.
void writeSlot(engine::SaveStore& store, int slot, int64_t stamp, int tutorialFlag) {
    std::string file = "save0" + std::to_string(slot);
    store.save(file, "timeStamp", stamp);
    store.save(file, "crntTutorialFlag", tutorialFlag);
    store.save(file, "crntTutorialBackFlag", tutorialFlag);
}

// A stamp of 0 marks a slot whose save was interrupted, and a larger stamp is a newer save.
// restored is the slot the start must read, nextSave the one crntSlot must point to afterwards.
struct SlotCase {
    const char* name;
    std::array<int64_t, 3> stamps;  // -1: no slot file
    int restored;
    int nextSave;
};

class SlotChoice : public ::testing::TestWithParam<SlotCase> {};

TEST_P(SlotChoice, TheNewestCompleteSlotIsRestoredAndTheNextSaveGoesAfterIt) {
    GameWorld world;
    const SlotCase& c = GetParam();
    for (int slot = 0; slot < 3; ++slot) {
        // The flag is 10 plus the slot number, so the flag found after the start tells which slot
        // was read. The slots have to be written before world.start(), which does the restoring.
        if (c.stamps[slot] >= 0) writeSlot(world.store(), slot, c.stamps[slot], 10 + slot);
    }
    engine::LogCapture log;
    world.start();
    ASSERT_TRUE(world.started());
    // Without a slot file the flag stays 0. A file with stamp 0 counts as present here, so in
    // OnlyInterrupted slot 0 is still read and the flag is 10.
    int expectedFlag = c.stamps[c.restored] >= 0 ? 10 + c.restored : 0;
    EXPECT_EQ(MuseumMgr::Instance()->crntTutorialFlag, expectedFlag);
    EXPECT_EQ(log.count("MuseumMgr.Instance.crntTutorialFlag:" + std::to_string(expectedFlag)), 1);
    EXPECT_EQ(log.countContaining("SLOT" + std::to_string(c.restored) + " LOADED!!! </color> "), 1);
    // The save after a restore goes to the following slot, so the slot just restored stays intact
    // while the new one is being written.
    EXPECT_EQ(SaveMgr::Instance()->crntSlot, c.nextSave);
}

// Stamps 100, 300, 200 restore slot 1 and save next to slot 2. On a tie the lower slot wins, so a
// later slot must be strictly newer to replace it. In InterruptedSkipped slot 1 has stamp 0 and
// loses to 100. After slot 2 the next save wraps to (2 + 1) % 3 = 0.
INSTANTIATE_TEST_SUITE_P(Slots, SlotChoice,
                         ::testing::Values(SlotCase{"FirstStart", {-1, -1, -1}, 0, 1},
                                           SlotCase{"Newest", {100, 300, 200}, 1, 2},
                                           SlotCase{"TieKeepsLowest", {200, 200, 100}, 0, 1},
                                           SlotCase{"InterruptedSkipped", {100, 0, 50}, 0, 1},
                                           SlotCase{"LastSlotWrapsToFirst", {100, 200, 300}, 2, 0},
                                           SlotCase{"OnlyInterrupted", {0, 0, 0}, 0, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(SlotSave, SavesRotateThroughTheSlotsAndStampThemLast) {
    GameWorld world;
    world.start();
    SaveMgr* save = SaveMgr::Instance();
    MuseumMgr::Instance()->crntTutorialFlag = 4;
    world.clock().set(engine::DateTime::fromCivil(2027, 1, 1));

    ASSERT_TRUE(save->safeSave());
    EXPECT_FALSE(save->safeSave());  // the first is still running: dropped, not queued
    // The first start restores slot 0, so this save goes to slot 1, and crntSlot has already moved
    // on to 2 while the save is still running.
    EXPECT_EQ(save->crntSlot, 2);
    // Mid-save the slot reads as interrupted.
    EXPECT_EQ(save->tGetTimeStamp(1), 0);
    // The save is a task spread over frames, so it needs these to finish; nowSaving drops and the
    // real stamp appears by then.
    world.frames(3);
    EXPECT_FALSE(save->nowSaving);
    EXPECT_EQ(save->tGetTimeStamp(1), save->tGetCrntTime());
    EXPECT_EQ(world.store().load<int>("save01", "crntTutorialFlag"), 4);

    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        // crntSlot is noted before each save, so the list holds the slots actually written: 2, 0,
        // 1 and 2 again.
        order.push_back(save->crntSlot);
        ASSERT_TRUE(save->safeSave());
        world.frames(3);
    }
    EXPECT_EQ(order, (std::vector<int>{2, 0, 1, 2}));
}

TEST(SlotSave, AnInterruptedSaveLeavesTheOtherSlotsToRestoreFrom) {
    GameWorld world;
    writeSlot(world.store(), 0, 500, 7);
    world.start();
    MuseumMgr::Instance()->crntTutorialFlag = 8;
    // No frame runs between this call and the kill, so slot 1 is left with stamp 0. The next start
    // passes it over for slot 0 with stamp 500, and the flag is 7, not 8.
    SaveMgr::Instance()->safeSave();  // writes slot 1, then the process dies mid-save
    world.kill();

    world.start();
    EXPECT_EQ(MuseumMgr::Instance()->crntTutorialFlag, 7);
}

TEST(SlotSave, WrongSlotNumbersAreLoggedAndChangeNothing) {
    GameWorld world;
    world.start();
    SaveMgr* save = SaveMgr::Instance();
    engine::LogCapture log;
    EXPECT_EQ(save->tGetTimeStamp(3), 0);
    save->deleteSaveData(-1);
    // Starts at 7 so the check below can see that a rejected load still writes the default, 0,
    // into the target.
    int value = 7;
    EXPECT_FALSE(save->tLoadData(5, "crntTutorialFlag", value, 0));
    EXPECT_EQ(value, 0);
    // The saving calls return tasks, so their wrong slot numbers are reported once the tasks run.
    save->startTask(save->tSaveData(9, "crntTutorialFlag", 1));
    save->startTask(save->tSaveList<int>(-2, "list", {1}));
    world.frames(2);
    for (const char* line :
         {"wrong slot:3", "wrong slot:-1", "wrong slot:5", "wrong slot:9", "wrong slot:-2"}) {
        EXPECT_TRUE(log.has(line)) << line;
    }
    // A wrong slot ends its task normally after the log line; it must not surface as an exception
    // from the task.
    EXPECT_EQ(log.countContaining("task ended with an error"), 0);
}

TEST(SlotSave, AStoppedSaveDoesNotBlockTheNextOne) {
    GameWorld world;
    world.start();
    SaveMgr* save = SaveMgr::Instance();
    ASSERT_TRUE(save->safeSave());
    // Stopping the task has to clear nowSaving as well. If the flag stayed set, each later
    // safeSave would be dropped as if a save were still running.
    save->cSaveAllData.stop();
    EXPECT_FALSE(save->nowSaving);
    EXPECT_TRUE(save->safeSave());
}

TEST(SlotSave, TheSavedLineIsLoggedWhenTheSlotIsComplete) {
    GameWorld world;
    world.start();
    engine::LogCapture log;
    SaveMgr::Instance()->safeSave();
    // Nothing may be announced yet: the line stands for a complete slot, and the stamp that
    // completes it is written last.
    EXPECT_EQ(log.countContaining("SLOT1 SAVED!!! </color> "), 0);
    world.frames(3);
    EXPECT_EQ(log.countContaining("<color=red>SLOT1 SAVED!!! </color> "), 1);
}

TEST(Settings, DeletingAllSaveDataKeepsTheWalletAndResetsSettingsToDefaults) {
    GameWorld world;
    // Slot 1 holds flag 6, so the flag of 0 after the restart proves that the slot was deleted and
    // not merely skipped.
    writeSlot(world.store(), 1, 900, 6);
    world.start();
    SaveMgr* save = SaveMgr::Instance();
    save->changeLang(2);
    AudioMgr::Instance()->bgmVol = 0.9f;
    save->saveVolumeSetting();
    DataMgr::Instance()->addMoney(120);
    // The wallet is saved apart from the slots, on its own timer. Without this wait the 120 would
    // not be on disk before the restart.
    world.seconds(1.5);  // the wallet is written every second

    engine::LogCapture log;
    save->deleteAllSaveData();
    // The deletion is logged for slots 0 and 2 too, though the test wrote a file for slot 1 alone.
    EXPECT_TRUE(log.has("delete slot:0"));
    EXPECT_TRUE(log.has("delete slot:2"));
    world.restart();
    world.start();
    EXPECT_EQ(MuseumMgr::Instance()->crntTutorialFlag, 0);
    EXPECT_EQ(SaveMgr::Instance()->crntLang, LangType::ja);
    SaveMgr::Instance()->loadVolumeSetting();
    // 0.2 and 0.4 are the volumes used when nothing is stored, so the 0.9 saved above must be
    // gone.
    EXPECT_FLOAT_EQ(AudioMgr::Instance()->bgmVol, 0.2f);
    EXPECT_FLOAT_EQ(AudioMgr::Instance()->sfxVol, 0.4f);
    EXPECT_EQ(DataMgr::Instance()->myItemMap.at(ItemType::Money).num, 120);
}

TEST(Settings, LanguageVolumesAndReviewFlagSurviveARestart) {
    GameWorld world;
    world.start();
    // Index 3 is ko. It differs from the default ja, as the two volumes differ from 0.2 and 0.4,
    // so the checks after the restart cannot pass on defaults.
    SaveMgr::Instance()->changeLang(3);
    AudioMgr::Instance()->bgmVol = 0.5f;
    AudioMgr::Instance()->sfxVol = 0.75f;
    SaveMgr::Instance()->saveVolumeSetting();
    SaveMgr::Instance()->saveReviewFlag(true);
    world.restart();
    world.start();
    SaveMgr* save = SaveMgr::Instance();
    EXPECT_EQ(save->crntLang, LangType::ko);
    EXPECT_EQ(save->getLangIndex(), LangType::ko);
    save->loadVolumeSetting();
    EXPECT_FLOAT_EQ(AudioMgr::Instance()->bgmVol, 0.5f);
    EXPECT_FLOAT_EQ(AudioMgr::Instance()->sfxVol, 0.75f);
    EXPECT_TRUE(save->getReviewFlag());
}

// "Main" loaded and its save restored, the game held back from starting (whose offline
// reward would store the time at once).
void loadWithoutStarting(GameWorld& world) {
    // With UI held back for 100 frames, the three frames below load Main and its save but cannot
    // start the game. A failed ASSERT in this helper ends the helper, not the test that called it.
    world.runtime().scenes().setLoadFrames("UI", 100);
    world.runtime().scenes().loadScene("Main");
    world.frames(3);
    ASSERT_FALSE(world.started());
    ASSERT_NE(SaveMgr::Instance(), nullptr);
}

TEST(Settings, ADamagedBackgroundTimeReadsAsAbsentWithAnError) {
    GameWorld world;
    {
        std::ofstream damaged(world.dataDir() / "save04");
        damaged << R"({"goBgAppTime": {"type": "DateTime", "value": "not a time"}})";
    }
    loadWithoutStarting(world);
    engine::LogCapture log;
    engine::DateTime out;
    // Damage is answered like absence: false, with the current time in the target, so the time
    // spent away comes out as zero and not as some huge span.
    EXPECT_FALSE(SaveMgr::Instance()->loadGoBgAppTime(out));
    EXPECT_EQ(out, world.clock().now());
    // One error for the value, one telling where the damaged file was kept aside.
    EXPECT_EQ(log.countContaining("goBgAppTime cannot be read as DateTime"), 2);
    EXPECT_EQ(log.countContaining("kept aside"), 1);
}

TEST(Settings, WithNoBackgroundTimeStoredTheOfflineSpanIsZero) {
    GameWorld world;
    loadWithoutStarting(world);
    engine::DateTime out;
    EXPECT_FALSE(SaveMgr::Instance()->loadGoBgAppTime(out));
    // Now minus now is zero, so a first run without a stored time earns nothing for being away.
    EXPECT_EQ(out, world.clock().now());
    SaveMgr::Instance()->saveGoBgAppTime(engine::DateTime::fromCivil(2026, 12, 1, 8));
    EXPECT_TRUE(SaveMgr::Instance()->loadGoBgAppTime(out));
    EXPECT_EQ(out, engine::DateTime::fromCivil(2026, 12, 1, 8));
}

TEST(TypedFamily, ListsArraysAndMapsLoadIntoTheirTargetsAsDescribed) {
    GameWorld world;
    world.start();
    SaveMgr* save = SaveMgr::Instance();
    save->startTask(save->tSaveList<int>(0, "list", {1, 2, 3}));
    save->startTask(save->tSaveArray<int, 2>(0, "array", {7, 8}));
    save->startTask(save->tSaveDictionary<std::string, int>(0, "dict", {{"a", 1}}));
    world.frames(1);

    // The targets start with more or other content than what was saved, so clearing, overwriting
    // and merging can be told apart.
    std::vector<int> list{9, 9, 9, 9};
    std::array<int, 4> array{0, 0, 0, 5};
    std::map<std::string, int> dict{{"b", 2}};
    // No frame runs between these loads and the checks, so each load has to finish inside
    // startTask.
    save->startTask(save->tLoadList(0, "list", list));
    save->startTask(save->tLoadArray(0, "array", array));
    save->startTask(save->tLoadDictionary(0, "dict", dict));
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));                       // cleared, then filled
    EXPECT_EQ(array, (std::array<int, 4>{7, 8, 0, 5}));                 // same positions, rest kept
    EXPECT_EQ(dict, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));  // added to

    std::vector<int> missing{4};
    // The Common calls take a file name in place of a slot number. A missing key still clears the
    // list, so the old 4 must not survive.
    save->tLoadCommonList<int>("save04", "none", missing);
    EXPECT_TRUE(missing.empty());

    float f = 0;
    EXPECT_FALSE(save->tLoadCommonData<float>("save04", "absent", f, 1.5f));
    EXPECT_FLOAT_EQ(f, 1.5f);
}

TEST(TypedFamily, ObservableValuesSaveTheirCurrentValueAndLoadIntoTheirSubscribers) {
    GameWorld world;
    world.start();
    SaveMgr* save = SaveMgr::Instance();
    engine::ObservableValue<int> score{12};
    // Written to each slot, which is why slot 2 can be read below although it was never named
    // here.
    save->tSaveRxDataToAllSlot("score", score);
    engine::ObservableValue<int> loaded{0};
    std::vector<int> seen;
    // Subscribing delivers the current value at once, which is the leading 0 in seen. The stored
    // 12 follows, then the default -1 for the absent key.
    loaded.subscribe([&](const int& v) { seen.push_back(v); });
    save->startTask(save->tLoadRxData(2, "score", loaded, -1));
    save->startTask(save->tLoadRxData(2, "absent", loaded, -1));
    EXPECT_EQ(seen, (std::vector<int>{0, 12, -1}));

    engine::ObservableValue<int> a{1}, b{2};
    save->tSaveReactiveArray<int>(0, "pair", {&a, &b});
    // Both are zeroed so that the values found after the load can come from the file alone.
    a.setValue(0);
    b.setValue(0);
    EXPECT_TRUE(save->tLoadReactiveArray<int>(0, "pair", {&a, &b}, 9));
    // Packing the pair into one number also checks the order: 1 and 2 must give 12, not 21.
    EXPECT_EQ(a.value() * 10 + b.value(), 12);
    engine::LogCapture log;
    // Here the defaults are given per element, where the call above gave one value for the whole
    // array.
    EXPECT_FALSE(save->tLoadReactiveArray<int>(0, "nothing", {&a, &b}, std::vector<int>{5, 6}));
    EXPECT_TRUE(log.has("nothing data not exists."));
    EXPECT_EQ(a.value() * 10 + b.value(), 56);
}

TEST(TypedFamily, ReferRxSaveDataListsEverySlot) {
    GameWorld world;
    world.store().save("save01", "score", 42);
    world.start();
    engine::LogCapture log;
    SaveMgr::Instance()->referRxSaveData("score");
    // The whole report is a single log entry, with one line for each slot.
    EXPECT_TRUE(log.has("score\nslot0 : not exist.\nslot1 : 42\nslot2 : not exist.\n"));
}

}  // namespace
}  // namespace lumenhall
