// The wallet: money and shards, the labels that count up to them in ten steps, the change
// streams, and the wallet file written every second and on the way out.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/save/SaveStore.h"
#include "game/economy/DataMgr.h"
#include "game/economy/MyItem.h"
#include "tests/game/EconomyScene.h"
#include "tests/game/ShownPanels.h"
#include "tests/support/GameData.h"
#include "tests/support/TempDir.h"

namespace lumenhall {
namespace {

using engine::BigInt;
using testing::EconomyScene;
using testing::TempDir;
using testing::walletOnDisk;
using Wallet = std::map<ItemType, MyItem>;

std::vector<std::string> texts(std::initializer_list<const char*> list) {
    return {list.begin(), list.end()};
}

struct WalletTest : ::testing::Test {
    TempDir dir;
    EconomyScene world{dir.path()};
    DataMgr& data = world.data();
    ViewMgr& view = world.view();
    void SetUp() override { world.load(); }
    BigInt money() { return data.myItemMap.at(ItemType::Money).num; }
    BigInt shards() { return data.myItemMap.at(ItemType::Shard).num; }
};

TEST_F(WalletTest, FirstRunStartsWithNothing) {
    ASSERT_EQ(data.myItemMap.size(), 2u);
    EXPECT_EQ(data.myItemMap.at(ItemType::Money).type, ItemType::Money);
    EXPECT_EQ(data.myItemMap.at(ItemType::Shard).type, ItemType::Shard);
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(shards(), 0);
    EXPECT_EQ(data.getMoneyString(false), "0");
    EXPECT_EQ(data.getShardGainString(), "0");
}

TEST_F(WalletTest, MoneyCountsUpInTenStepsThenSnaps) {
    std::vector<BigInt> published;
    auto sub = data.OnMoneyChanged().subscribe([&](const BigInt& v) { published.push_back(v); });
    data.addMoney(BigInt(12345));
    EXPECT_EQ(published, std::vector<BigInt>{BigInt(12345)});
    EXPECT_TRUE(view.moneyTexts.empty());  // the first step comes 0.08 s later

    world.seconds(1.2);
    EXPECT_EQ(view.moneyTexts, texts({"1.23a", "2.47a", "3.70a", "4.94a", "6.17a", "7.40a", "8.64a",
                                      "9.87a", "11.10a", "12.30a", "12.30a"}));
    EXPECT_EQ(data.dispMoneyNum, 12345);
    EXPECT_FALSE(data.cDispMoney.running());
    sub.dispose();
}

TEST_F(WalletTest, TheStepsTakeEightTenthsOfASecond) {
    data.addMoney(BigInt(1000));
    world.frames(2);  // 0.067 s
    EXPECT_EQ(view.moneyTexts.size(), 0u);
    world.frames(22);  // 0.8 s
    EXPECT_GE(view.moneyTexts.size(), 8u);
    world.frames(9);  // 1.1 s, allowing for the frames each wait rounds up to
    EXPECT_EQ(view.moneyTexts.size(), 11u);
    EXPECT_EQ(view.moneyTexts.back(), "1000");
}

TEST_F(WalletTest, ASmallAdditionWaitsTenStepsAtZeroThenShows) {
    data.addMoney(BigInt(5));
    world.seconds(1.2);
    EXPECT_EQ(view.moneyTexts, texts({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "5"}));
}

TEST_F(WalletTest, AddingWhileCountingCountsOnFromWhereTheLabelIs) {
    data.addMoney(BigInt(1000));
    while (view.moneyTexts.size() < 3) world.frames(1);
    EXPECT_EQ(data.dispMoneyNum, 300);
    data.addMoney(BigInt(700));  // delta (1700 - 300) / 10 = 140
    world.seconds(1.2);
    EXPECT_EQ(view.moneyTexts, texts({"100", "200", "300", "440", "580", "720", "860", "1000",
                                      "1.14a", "1.28a", "1.42a", "1.56a", "1.70a", "1.70a"}));
}

TEST_F(WalletTest, AnAdditionThatChangesNothingStartsNoCountButIsPublished) {
    int published = 0;
    auto sub = data.OnMoneyChanged().subscribe([&](const BigInt&) { ++published; });
    data.addMoney(BigInt(0));
    EXPECT_FALSE(data.cDispMoney.running());
    EXPECT_EQ(published, 1);
    world.seconds(1);
    EXPECT_TRUE(view.moneyTexts.empty());
    sub.dispose();
}

// The label follows a spend as it follows a gain: it counts from what it shows to the new
// amount, down this time, and a gain during that count counts on from where the label is.
TEST_F(WalletTest, SpendingCountsTheLabelDownAndAGainMeanwhileCountsOnFromThere) {
    data.addMoney(BigInt(1000));
    world.seconds(1.2);
    view.moneyTexts.clear();

    int published = 0;
    auto sub = data.OnMoneyChanged().subscribe([&](const BigInt&) { ++published; });
    EXPECT_TRUE(data.cnsmMoney(BigInt(400)));  // (600 - 1000) / 10 = -40 a step
    EXPECT_EQ(money(), 600);
    EXPECT_EQ(published, 0);
    while (view.moneyTexts.size() < 3) world.frames(1);
    EXPECT_EQ(data.dispMoneyNum, 880);
    data.addMoney(BigInt(100));  // (700 - 880) / 10 = -18 a step
    world.seconds(1.2);
    EXPECT_EQ(view.moneyTexts, texts({"960", "920", "880", "862", "844", "826", "808", "790", "772",
                                      "754", "736", "718", "700", "700"}));
    EXPECT_EQ(data.dispMoneyNum, 700);
    sub.dispose();
}

TEST_F(WalletTest, SpendingMoreThanOwnedChangesNothing) {
    data.addMoney(BigInt(10));
    EXPECT_FALSE(data.cnsmMoney(BigInt(11)));
    EXPECT_EQ(money(), 10);
    EXPECT_TRUE(data.checkMoney(BigInt(10)));
    EXPECT_FALSE(data.checkMoney(BigInt(11)));
    EXPECT_FALSE(data.cnfmMoney(BigInt(11), false));
    EXPECT_FALSE(testing::shownMsg());
    EXPECT_FALSE(data.cnsmShard(BigInt(1)));
    EXPECT_FALSE(testing::shownDialog());
}

TEST_F(WalletTest, ShortagesAreToldAsAMessageForMoneyAndADialogForShards) {
    EXPECT_FALSE(data.cnfmMoney(BigInt(1), true));
    EXPECT_EQ(testing::shownMsg(), world.mst().GetText("money_not_enough"));
    EXPECT_FALSE(data.cnfmShard(BigInt(1), true));
    EXPECT_EQ(testing::shownDialog(), world.mst().GetText("shard_not_enough"));
    EXPECT_NE(testing::shownMsg(), "NO TEXT");
    EXPECT_NE(testing::shownDialog(), "NO TEXT");
}

// Each counting step and the amount the count comes to rest on are published, after a
// gain and after a spend: what the constellation menu offers follows the shard label.
TEST_F(WalletTest, ShardsPublishEachCountingStepAndWhereTheCountEnds) {
    std::vector<BigInt> disp;
    std::vector<BigInt> changed;
    auto a = data.OnDispShardChanged().subscribe([&](const BigInt& v) { disp.push_back(v); });
    auto b = data.OnShardChanged().subscribe([&](const BigInt& v) { changed.push_back(v); });
    data.addShard(BigInt(95));
    world.seconds(1.2);
    EXPECT_EQ(changed, std::vector<BigInt>{BigInt(95)});
    ASSERT_EQ(disp.size(), 11u);
    EXPECT_EQ(disp.front(), 9);
    EXPECT_EQ(disp[9], 90);
    EXPECT_EQ(disp.back(), 95);
    EXPECT_EQ(view.shardTexts.back(), "95");
    EXPECT_EQ(data.dispShardNum, 95);

    disp.clear();
    EXPECT_TRUE(data.cnsmShard(BigInt(50)));
    EXPECT_EQ(shards(), 45);
    world.seconds(1.2);
    EXPECT_EQ(view.shardTexts.back(), "45");
    ASSERT_FALSE(disp.empty());
    EXPECT_EQ(disp.front(), 90);
    EXPECT_EQ(disp.back(), 45);
    EXPECT_EQ(changed.size(), 1u);  // a spend is no gain
    a.dispose();
    b.dispose();
}

TEST_F(WalletTest, GainStringsShowThePerSecondAmounts) {
    data.moneyGainNum = BigInt(1500);
    data.shardGainNum = BigInt(7);
    EXPECT_EQ(data.getMoneyGainString(), "1.50a");
    EXPECT_EQ(data.getShardGainString(), "7");
    view.updateMoneyText();
    EXPECT_EQ(view.moneyGainTexts, texts({"1.50a"}));
}

TEST_F(WalletTest, SpriteIdsOfTheCurrencies) {
    EXPECT_EQ(data.GetItemSpriteId(ItemType::Money), 0);
    EXPECT_EQ(data.GetItemSpriteId(ItemType::Shard), 1);
    engine::LogCapture log;
    EXPECT_THROW(data.GetItemSpriteId(static_cast<ItemType>(5)), std::invalid_argument);
    EXPECT_TRUE(log.has("Unknown ItemType. [ItemType=5]"));
}

TEST_F(WalletTest, TheWalletIsOnDiskWithinASecond) {
    data.addMoney(BigInt(777));
    data.addShard(BigInt(3));
    EXPECT_FALSE(walletOnDisk(dir.path()));
    world.seconds(1);
    auto saved = walletOnDisk(dir.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->at(ItemType::Money).num, 777);
    EXPECT_EQ(saved->at(ItemType::Shard).num, 3);
}

TEST_F(WalletTest, GoingToTheBackgroundOrQuittingSavesTheWalletAtOnce) {
    data.addMoney(BigInt(40));
    world.runtime().app().setPaused(true);
    EXPECT_EQ(walletOnDisk(dir.path())->at(ItemType::Money).num, 40);

    world.runtime().app().setPaused(false);
    data.addMoney(BigInt(2));
    EXPECT_EQ(walletOnDisk(dir.path())->at(ItemType::Money).num, 40);  // coming back saves nothing
    world.runtime().app().quitting.emit();
    EXPECT_EQ(walletOnDisk(dir.path())->at(ItemType::Money).num, 42);
}

// After a restart the labels open on the stored amounts: the first gain counts up from
// there, not from zero.
TEST(WalletFile, SurvivesARestartAndTheLabelsStartFromIt) {
    TempDir dir;
    {
        EconomyScene first(dir.path());
        first.load();
        first.data().addMoney(*BigInt::parse("123456789012345678901234567890"));
        first.data().addShard(BigInt(300));
        first.seconds(1);
    }
    EconomyScene second(dir.path());
    second.load();
    DataMgr& data = second.data();
    EXPECT_EQ(data.myItemMap.at(ItemType::Money).num,
              *BigInt::parse("123456789012345678901234567890"));
    EXPECT_EQ(data.getMoneyString(true), "123.00i");
    EXPECT_EQ(data.getShardString(true), "300");
    second.view().OnLoad();
    EXPECT_EQ(second.view().moneyTexts.back(), "123.00i");
    data.addShard(BigInt(100));
    second.seconds(1.2);
    ASSERT_FALSE(second.view().shardTexts.empty());
    for (const std::string& shown : second.view().shardTexts) {
        EXPECT_GE(*BigInt::parse(shown), 300) << shown;
    }
    EXPECT_EQ(second.view().shardTexts.back(), "400");
}

TEST(WalletFile, AStoredWalletWithoutARecordGetsItBackEmpty) {
    TempDir dir;
    {
        std::string error;
        auto store = engine::SaveStore::open(dir.path(), error);
        store->save("myItem", "", Wallet{{ItemType::Shard, MyItem{ItemType::Shard, BigInt(60)}}});
    }
    EconomyScene world(dir.path());
    world.load();
    ASSERT_EQ(world.data().myItemMap.size(), 2u);
    EXPECT_EQ(world.data().myItemMap.at(ItemType::Money).num, 0);
    EXPECT_EQ(world.data().myItemMap.at(ItemType::Money).type, ItemType::Money);
    EXPECT_EQ(world.data().myItemMap.at(ItemType::Shard).num, 60);
    world.data().addMoney(BigInt(1));  // usable at once
    EXPECT_EQ(world.data().myItemMap.at(ItemType::Money).num, 1);
}

TEST(MyItemForms, TheSavedFormKeepsTheAmountAsText) {
    const MyItem item{ItemType::Shard, *BigInt::parse("98765432109876543210")};
    const nlohmann::json saved = item;
    EXPECT_EQ(saved.at("type"), 1);
    EXPECT_EQ(saved.at("num"), "98765432109876543210");

    // Members by name, in any order; others skipped.
    const MyItem read =
        nlohmann::json::parse(R"({"extra": true, "num": "42", "type": 1})").get<MyItem>();
    EXPECT_EQ(read.type, ItemType::Shard);
    EXPECT_EQ(read.num, 42);
    EXPECT_THROW(nlohmann::json::parse(R"({"type": 0, "num": "4e2"})").get<MyItem>(),
                 nlohmann::json::exception);
    EXPECT_THROW(nlohmann::json::parse(R"({"type": 0, "num": 42})").get<MyItem>(),
                 nlohmann::json::exception);
}

TEST(MyItemForms, TheJsonFormListsTypeThenNumAndLogsTheAmounts) {
    engine::LogCapture log;
    const auto json =
        MyItemJson::write(MyItem{ItemType::Money, *BigInt::parse("18446744073709551616000")});
    EXPECT_EQ(json.dump(), R"({"type":0,"num":"18446744073709551616000"})");
    EXPECT_TRUE(log.has("== 18446744073709551616000"));

    const MyItem read = MyItemJson::read(nlohmann::json::parse(R"({"num": "0", "type": 1})"));
    EXPECT_EQ(read.type, ItemType::Shard);
    EXPECT_EQ(read.num, 0);
    EXPECT_TRUE(log.has("=== 0"));

    // The first-run document of the wallet reads back record by record.
    const auto doc =
        nlohmann::json::parse(R"({"items":[{"type":0, "num":"0"}, {"type":1, "num":"0"}]})");
    EXPECT_EQ(MyItemJson::read(doc["items"][1]).type, ItemType::Shard);
}

}  // namespace
}  // namespace lumenhall
