/*
 * Gives tests the master tables, a shortcut to a planet level, and a look at the saved wallet
 * through a store opened apart from the running game's.
 */
#include "tests/support/GameData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/save/SaveStore.h"
#include "game/economy/DataMgr.h"

namespace lumenhall::testing {

const MasterData& gameMaster() {
    // Built on the first call; if loading throws, the static stays unset and the next call tries
    // again.
    static const std::unique_ptr<MasterData> master = [] {
        std::string error;
        auto loaded =
            MasterData::load(std::filesystem::path(LUMENHALL_ASSET_DIR) / "master", error);
        if (!loaded) throw std::runtime_error("the game's master data does not load: " + error);
        return loaded;
    }();
    return *master;
}

void levelUpTo(int lv) {
    DataMgr* data = DataMgr::Instance();
    // A failed ASSERT leaves only this function, so the calling test runs on with the failure
    // recorded.
    ASSERT_NE(data, nullptr);
    data->GetMyPlnt(DataMgr::kPlanetId)->lv = lv - 1;
    ASSERT_TRUE(data->updatePlntLvup(DataMgr::kPlanetId));
}

std::optional<std::map<ItemType, MyItem>> walletOnDisk(const std::filesystem::path& dataDir) {
    std::string error;
    auto store = engine::SaveStore::open(dataDir, error);
    if (!store) return std::nullopt;
    return store->load<std::map<ItemType, MyItem>>(DataMgr::ITEM_SAVE_STR, "");
}

engine::BigInt moneyOnDisk(const std::filesystem::path& dataDir) {
    auto wallet = walletOnDisk(dataDir);
    // at() throws std::out_of_range for a wallet that has no money entry; -1 stands only for a
    // missing wallet.
    return wallet ? wallet->at(ItemType::Money).num : engine::BigInt(-1);
}

}  // namespace lumenhall::testing
