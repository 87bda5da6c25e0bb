#pragma once
// The player's data: the wallet (money and shards), the owned planet and constellations,
// and every cost and effect formula that drives progress.
//
// The wallet is saved every second, after purchases (updateItemAllImmediate), and when the
// application goes to the background or quits; the planet and constellation maps whenever
// a record changes. The displayed amounts count up to the real ones in ten steps over 0.8 s.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reactive/EventStream.h"
#include "engine/reactive/Observable.h"
#include "engine/task/Task.h"
#include "engine/util/BigInt.h"
#include "game/core/Enums.h"
#include "game/core/SingletonBehaviour.h"
#include "game/economy/MyItem.h"
#include "game/economy/MyPlnt.h"
#include "game/economy/MyZodiac.h"
#include "game/economy/OrderedMap.h"

namespace lumenhall {

struct PlntMst;

class DataMgr : public SingletonBehaviour<DataMgr> {
public:
    static inline const std::string ITEM_SAVE_STR = "myItem";
    static inline const std::string PLNT_SAVE_STR = "MyPlnt";
    static inline const std::string ZODIAC_SAVE_STR = "myZodiac";
    static inline const std::string kPlanetId = "normal";  // the game's one planet

    // ---- wallet ----------------------------------------------------------------------------
    std::map<ItemType, MyItem> myItemMap;  // one record for Money and one for Shard, from OnLoad on
    engine::BigInt moneyGainNum;           // money per second, written by the museum
    engine::BigInt shardGainNum;           // shards per second, written by the museum
    engine::BigInt dispMoneyNum;           // the money the label shows: the wallet's at load,
    engine::BigInt dispShardNum;           // then counted towards it after each change
    engine::TaskHandle cDispMoney;
    engine::TaskHandle cDispShard;

    // The new money after each addMoney; the new shards after each addShard; the displayed
    // shards after each counting step and where the count ends; the new planet level after
    // each level-up.
    engine::Observable<engine::BigInt> OnMoneyChanged() const {
        return onMoneyChangedSbj.asObservable();
    }
    engine::Observable<engine::BigInt> OnShardChanged() const {
        return onShardChangedSbj.asObservable();
    }
    engine::Observable<engine::BigInt> OnDispShardChanged() const {
        return onDispShardChangedSbj.asObservable();
    }
    engine::Observable<int> OnPlntLvChanged() const { return onPlntLvChangedSbj.asObservable(); }

    // ---- planet, constellations, museum ----------------------------------------------------
    std::map<std::string, MyPlnt> myPlntMap;        // always holds "normal" from OnLoad on
    OrderedMap<std::string, MyZodiac> myZodiacMap;  // in unlocking order

    // Scene settings: the "Main" scene sets the tuned values (game/scenes/MainSceneSettings.h).
    int museumLv = 1;                    // not saved; raised by lvupMuseum
    float museumMoneyBoostLv = 1;        // display only
    float museumShardBoostLv = 1;        // display only
    double visitorPayConficient = 1;     // growth of one visitor's payment per planet level
    int visitorPayBase = 0;              // constant part of one visitor's payment
    float visitorPaySec = 5;             // seconds between a visitor's payments
    int visitorHeartUpPercentage = 100;  // a tapped heart pays this percent of the held money
    double visitorHeartRate = 0;         // percent chance of a heart at each payment
    float visitorHeartDisapperSec = 6;   // seconds a heart waits to be tapped
    int visitorHeartMaxCount = 1;        // hearts shown at once, all visitors together
    int visitorMoneyPopupMaxCount = 5;   // money popups within 2 s before payments are held back

    // ---- load ------------------------------------------------------------------------------
    // Restores the wallet, the constellations and the planet (each with its first-run default,
    // and a missing wallet record added with 0), then saves the wallet every second and on
    // going to the background or quitting.
    void OnLoad();
    MyItem createInitMyItem(ItemType itemType) const { return MyItem{itemType, engine::BigInt(0)}; }
    MyPlnt createInitMyPlnt(const std::string& id) const { return MyPlnt{id, 1}; }

    // ---- wallet operations -----------------------------------------------------------------
    // Money 0, Shard 1. Any other value logs and throws std::invalid_argument.
    int GetItemSpriteId(ItemType itemType) const;

    void addMoney(const engine::BigInt& num);
    // Whether the money covers num; with withAlart, a shortage shows "money_not_enough".
    bool cnfmMoney(const engine::BigInt& num, bool withAlart);
    // Spends num if it is there; the money label shows the new amount at once.
    bool cnsmMoney(const engine::BigInt& num);
    bool checkMoney(const engine::BigInt& num) const;
    std::string getMoneyString(bool GetDispNum) const;
    std::string getMoneyGainString() const;

    void addShard(const engine::BigInt& num);
    // As cnfmMoney; a shard shortage is a dialog ("shard_not_enough").
    bool cnfmShard(const engine::BigInt& num, bool withAlart);
    bool cnsmShard(const engine::BigInt& num);
    std::string getShardString(bool GetDispNum) const;
    std::string getShardGainString() const;

    // Writes the whole wallet to its file.
    void updateItemAllImmediate();

    // The counting animations; every gain and spend starts them (countDisp...) when the shown
    // amount differs from the real one, a running one giving way to the new one.
    engine::Task gradualIncMoney();
    engine::Task gradualIncShard();
    void countDispMoney();
    void countDispShard();

    // ---- planet ----------------------------------------------------------------------------
    MyPlnt* GetMyPlnt(std::string_view id);
    // Raises the level, saves the planet map and publishes the new level; false if not owned.
    bool updatePlntLvup(const std::string& id);
    // lvOffset 0 is the current level, 1 the next one.
    int getPlntEffectMoney(int lvOffset) const;
    int getPlntEffectShard(int lvOffset) const;
    engine::BigInt getPlntUpgradeCost(int lvOffset) const;
    std::string getPlntUpgradeCostString() const;

    // ---- constellations --------------------------------------------------------------------
    // The record stays where it is while others are added; none when not owned.
    MyZodiac* GetMyZodiac(std::string_view id);
    // In unlocking order. The action must not unlock constellations: insertZodiac during
    // the walk throws std::logic_error, before anything is added or saved.
    void ForEachZodiac(const std::function<void(MyZodiac&)>& action);
    MyZodiac CreateInitMyZodiac(const std::string& id) const { return MyZodiac{id, false, 0}; }
    // Adds the records in order, then saves. An id already owned throws std::invalid_argument
    // before the save: the callers add only constellations the sky has just unlocked.
    void insertZodiac(const std::vector<MyZodiac>& zodiacList);
    // Marks an owned constellation and saves; an id not owned throws std::out_of_range.
    void updateZodiac(const std::string& id, bool isProjected);
    engine::BigInt getZodiacCreateCost() const;
    engine::BigInt getZodiacUpgradeCost(int id) const;
    std::string getZodiacUpgradeCostString(int id) const;

    // ---- museum and exhibits ---------------------------------------------------------------
    void lvupMuseum() { museumLv += 1; }
    float getMuseumMoneyBoostRate(int lvOffset) const {
        return (museumMoneyBoostLv + static_cast<float>(lvOffset)) * 5;
    }
    float getMuseumShardBoostRate(int lvOffset) const {
        return (museumShardBoostLv + static_cast<float>(lvOffset)) * 5;
    }
    engine::BigInt getMuseumUpgradeCost() const { return engine::BigInt(1000); }
    std::string getMuseumUpgradeCostString() const;
    engine::BigInt getExhibitUpgradeCost(int id) const;
    std::string getExhibitUpgradeCostString(int id) const;

    // Debug: logs the readable form of a fixed 50-digit amount.
    void calcTest() const;

private:
    MyItem& item(ItemType type);
    const MyItem& item(ItemType type) const;
    int planetLevel(int lvOffset) const;
    // The master record of kPlanetId; std::logic_error when the scene has no MstMgr.
    const PlntMst& planetMaster() const;
    void savePlnt();
    void saveZodiac();

    engine::EventStream<engine::BigInt> onMoneyChangedSbj;
    engine::EventStream<engine::BigInt> onShardChangedSbj;
    engine::EventStream<engine::BigInt> onDispShardChangedSbj;
    engine::EventStream<int> onPlntLvChangedSbj;
};

}  // namespace lumenhall
