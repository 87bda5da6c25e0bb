#pragma once
// The game's own data for tests: the shipped master tables, the planet raised
// to a level the way the planet menu raises it, and the wallet as it is on disk.

#include <filesystem>
#include <map>
#include <optional>

#include "engine/util/BigInt.h"
#include "game/economy/MyItem.h"
#include "game/master/MasterData.h"

namespace lumenhall::testing {

// The shipped master data, loaded once per test run (read-only, as in the game).
const MasterData& gameMaster();

// Sets the planet of the running game one level below `lv` and levels it up, as
// the planet menu does (the level's constellations unlocked, the level announced).
// A failed level-up fails the test.
void levelUpTo(int lv);

// The wallet file in `dataDir` as a later start would read it (a store of its own, no cache);
// none when there is no readable wallet.
std::optional<std::map<ItemType, MyItem>> walletOnDisk(const std::filesystem::path& dataDir);
// Its money; -1 when there is no wallet.
engine::BigInt moneyOnDisk(const std::filesystem::path& dataDir);

}  // namespace lumenhall::testing
