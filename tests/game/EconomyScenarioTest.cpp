// The economy in the real "Main" and "UI" scenes, headless at 30 frames a second: money
// reaches the disk within a second and survives a restart, the label counts up in ten
// steps, and a planet level-up is saved and published.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "engine/save/SaveStore.h"
#include "game/economy/DataMgr.h"
#include "game/economy/UtilityMgr.h"
#include "game/master/MstMgr.h"
#include "game/save/SaveMgr.h"
#include "game/ui/ViewMgr.h"
#include "tests/support/GameData.h"
#include "tests/support/GameWorld.h"

namespace lumenhall {
namespace {

using engine::BigInt;
using testing::GameWorld;
using testing::moneyOnDisk;

// Looks the wallet up through the singleton on each call, so the same helper reads the new DataMgr
// after a restart.
BigInt money() {
    return DataMgr::Instance()->myItemMap.at(ItemType::Money).num;
}

TEST(EconomyScenario, MoneyReachesTheDiskWithinASecondCountsUpAndSurvivesARestart) {
    GameWorld world;
    world.start();
    ASSERT_TRUE(world.started());
    ViewMgr* view = ViewMgr::Instance();
    const BigInt start = money();
    // Starting the game may already have written to the label, so only the texts added from here
    // on belong to the count-up.
    const std::size_t labelsBefore = view->moneyTexts.size();

    DataMgr::Instance()->addMoney(BigInt(5000));
    world.seconds(1);
    EXPECT_EQ(moneyOnDisk(world.dataDir()), start + BigInt(5000));

    // Together with the second above, this gives the label time to finish counting and leaves the
    // clock halfway between two save ticks.
    world.seconds(0.5);
    const std::vector<std::string> counted(
        view->moneyTexts.begin() + static_cast<long>(labelsBefore), view->moneyTexts.end());
    // 5000 in ten steps is 500 a step. 1000 is still printed plain and 1500 becomes 1.50a. The
    // eleventh entry is the target written once more after the tenth step, hence 5.00a twice.
    EXPECT_EQ(counted, (std::vector<std::string>{"500", "1000", "1.50a", "2.00a", "2.50a", "3.00a",
                                                 "3.50a", "4.00a", "4.50a", "5.00a", "5.00a"}));

    // No tick has stored these 25 when the restart begins, so the 5025 expected below also needs
    // the save made on shutdown.
    DataMgr::Instance()->addMoney(BigInt(25));  // half a second before the next save tick
    world.restart();
    world.start();
    ASSERT_TRUE(world.started());
    EXPECT_EQ(money(), start + BigInt(5025));
    // The label opens on the stored money, not on zero.
    EXPECT_EQ(DataMgr::Instance()->dispMoneyNum, start + BigInt(5025));
    EXPECT_EQ(ViewMgr::Instance()->moneyTexts.back(),
              UtilityMgr::ToReadableString(start + BigInt(5025)));
}

TEST(EconomyScenario, APlanetLevelUpIsSavedAndPublished) {
    GameWorld world;
    world.start();
    ASSERT_TRUE(world.started());
    // Expecting exactly one entry also shows that subscribing does not replay the current level.
    std::vector<int> published;
    auto sub = DataMgr::Instance()->OnPlntLvChanged().subscribe(
        [&](const int& lv) { published.push_back(lv); });

    // No frame runs between this call and the kill, so level 2 can only be read back if the call
    // itself saved it.
    EXPECT_TRUE(DataMgr::Instance()->updatePlntLvup("normal"));
    EXPECT_EQ(published, std::vector<int>{2});
    sub.dispose();

    world.kill();  // not even a last save on the way out
    world.start();
    ASSERT_TRUE(world.started());
    EXPECT_EQ(DataMgr::Instance()->GetMyPlnt("normal")->lv, 2);
}

TEST(EconomyScenario, TheFirstRunSpeaksTheDevicesLanguage) {
    GameWorld world;  // a Japanese device
    world.start();
    ASSERT_TRUE(world.started());
    EXPECT_EQ(SaveMgr::Instance()->crntLang, LangType::ja);
    const MstMgr* mst = MstMgr::Instance();
    // Equal sizes mean that each row has its own key; two rows with the same id would share one
    // entry and leave the map smaller.
    EXPECT_EQ(mst->textMap.size(), mst->textMstAssets.at(0)->items.size());
    EXPECT_NE(mst->GetText("money_not_enough"), MstMgr::NO_KEY_TEXT);
}

// The scene's tuning values are the ones the pacing was worked out with.
TEST(EconomyScenario, TheSceneTuningIsThePacingTables) {
    std::ifstream in(std::filesystem::path(LUMENHALL_ASSET_DIR) / "master" / "PACING.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string pacing = text.str();
    // A row may name one field or two: "| DataMgr | `a`, `b` | 3, 0.5 |" gives a = 3 and b = 0.5.
    // The multiline flag lets ^ match at the start of each line.
    const std::regex row(
        R"(^\| DataMgr \| `([A-Za-z]+)`(?:, `([A-Za-z]+)`)? \| ([0-9.]+)(?:, ([0-9.]+))? \|)",
        std::regex::multiline);
    std::map<std::string, double> values;
    for (auto it = std::sregex_iterator(pacing.begin(), pacing.end(), row);
         it != std::sregex_iterator(); ++it) {
        values[(*it)[1].str()] = std::stod((*it)[3].str());
        // A row with two names needs two numbers, since std::stod throws on the empty text of an
        // unmatched group.
        if ((*it)[2].matched) values[(*it)[2].str()] = std::stod((*it)[4].str());
    }
    // Without this, an unreadable file or a changed table layout would leave the map empty and the
    // loop at the end would pass without checking anything.
    ASSERT_GE(values.size(), 10u);

    GameWorld world;
    world.start();
    ASSERT_TRUE(world.started());
    const DataMgr& data = *DataMgr::Instance();
    const std::map<std::string, double> scene{
        {"visitorPayBase", data.visitorPayBase},
        {"visitorPayConficient", data.visitorPayConficient},
        {"visitorPaySec", data.visitorPaySec},
        {"visitorHeartUpPercentage", data.visitorHeartUpPercentage},
        {"visitorHeartRate", data.visitorHeartRate},
        {"visitorHeartDisapperSec", data.visitorHeartDisapperSec},
        {"visitorHeartMaxCount", data.visitorHeartMaxCount},
        {"visitorMoneyPopupMaxCount", data.visitorMoneyPopupMaxCount},
        {"museumLv", data.museumLv},
        {"museumMoneyBoostLv", data.museumMoneyBoostLv},
        {"museumShardBoostLv", data.museumShardBoostLv},
    };
    // The table drives the comparison: a field it names that is absent from the map above fails by
    // name, while a scene value without a row is not compared.
    for (const auto& [field, value] : values) {
        ASSERT_TRUE(scene.contains(field)) << field;
        EXPECT_DOUBLE_EQ(scene.at(field), value) << field;
    }
}

}  // namespace
}  // namespace lumenhall
