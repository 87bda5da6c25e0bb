#include "game/economy/DataMgr.h"

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/RuntimeParts.h"
#include "engine/reactive/TimeStreams.h"
#include "game/economy/PlntFormula.h"
#include "game/economy/UtilityMgr.h"
#include "game/master/MstMgr.h"
#include "game/master/TextFormat.h"
#include "game/save/SaveMgr.h"
#include "game/sky/SkyMgr.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {
namespace {

constexpr double kCountSeconds = 0.8;  // a counting animation, start to snap
constexpr int kCountSteps = 10;

template <class F>
void withView(F&& action) {
    if (ViewMgr* view = ViewMgr::Instance()) action(*view);
}

// What no operation of the game writes, only damage does: read like a file that does not parse,
// so the last good copy is preferred (or this one used, kept aside, when there is none).
std::string walletProblem(const std::map<ItemType, MyItem>& wallet) {
    for (const auto& [type, record] : wallet) {
        if (type != ItemType::Money && type != ItemType::Shard)
            return "an unknown currency " + std::to_string(static_cast<int>(type));
        if (record.type != type) return "a record of one currency filed under another";
    }
    // The wallet is always written with both records.
    if (wallet.size() != 2) return "a currency is missing";
    return {};
}

std::string planetProblem(const std::map<std::string, MyPlnt>& planets) {
    for (const auto& [id, planet] : planets) {
        if (planet.id != id) return "the planet \"" + planet.id + "\" filed as \"" + id + "\"";
    }
    if (!planets.contains(DataMgr::kPlanetId)) return "the planet is missing";
    return {};
}

// `planetLv`: the loaded level, whose constellations were unlocked on the way to it.
std::string zodiacProblem(const OrderedMap<std::string, MyZodiac>& zodiacs, int planetLv) {
    for (const auto& [id, zodiac] : zodiacs) {
        if (zodiac.id != id)
            return "the constellation \"" + zodiac.id + "\" filed as \"" + id + "\"";
    }
    if (const MstMgr* mst = MstMgr::Instance()) {
        for (const ZodiacMst& record : mst->GetZodiacMstList()) {
            const std::optional<int> level = SkyMgr::unlockLevelOf(record);
            if (level && *level <= planetLv && !zodiacs.contains(record.id))
                return record.id + ", unlocked at level " + std::to_string(*level) + ", is missing";
        }
    }
    return {};
}

}  // namespace

// ---- load ----------------------------------------------------------------------------------

void DataMgr::OnLoad() {
    SaveMgr* save = SaveMgr::Instance();
    if (!save) throw std::logic_error("DataMgr::OnLoad needs the SaveMgr of the scene");

    // Records filed under another key than their own come only from damage: read like a file
    // that does not parse, so the last good copy is used rather than a record lost.
    if (!save->load(ITEM_SAVE_STR, myItemMap, walletProblem)) myItemMap.clear();
    // A wallet stored without one of its records (a damaged or hand-edited file) gets that
    // record back with nothing in it, so every wallet operation finds both.
    for (ItemType type : {ItemType::Money, ItemType::Shard}) {
        if (!myItemMap.contains(type)) {
            myItemMap.emplace(type, createInitMyItem(type));
        } else {
            myItemMap[type].type = type;
        }
    }

    // The planet first: its level tells which constellations must be there.
    if (!save->load(PLNT_SAVE_STR, myPlntMap, planetProblem)) myPlntMap.clear();
    if (!myPlntMap.contains(kPlanetId)) myPlntMap.emplace(kPlanetId, createInitMyPlnt(kPlanetId));

    const int lv = myPlntMap.at(kPlanetId).lv;
    auto zodiacsProblem = [lv](const OrderedMap<std::string, MyZodiac>& zodiacs) {
        return zodiacProblem(zodiacs, lv);
    };
    if (!save->load(ZODIAC_SAVE_STR, myZodiacMap, zodiacsProblem)) myZodiacMap.clear();

    // The labels open on what the wallet holds; only later changes count.
    cDispMoney.stop();
    cDispShard.stop();
    dispMoneyNum = item(ItemType::Money).num;
    dispShardNum = item(ItemType::Shard).num;

    engine::interval(1.0)
        .subscribe([this](const int64_t&) { updateItemAllImmediate(); })
        .addTo(*this);
    // The one-second save alone would lose the last second's earnings of a game killed in
    // the background; the wallet is written on the way out too.
    engine::Application& app = engine::appOf(runtime());
    app.paused
        .connect([this](bool paused) {
            if (paused) updateItemAllImmediate();
        })
        .addTo(*this);
    app.quitting.connect([this] { updateItemAllImmediate(); }).addTo(*this);
}

// ---- wallet --------------------------------------------------------------------------------

MyItem& DataMgr::item(ItemType type) {
    auto it = myItemMap.find(type);
    if (it == myItemMap.end()) throw std::logic_error("the wallet is used before DataMgr::OnLoad");
    return it->second;
}

const MyItem& DataMgr::item(ItemType type) const {
    return const_cast<DataMgr*>(this)->item(type);
}

int DataMgr::GetItemSpriteId(ItemType itemType) const {
    switch (itemType) {
        case ItemType::Money:
            return 0;
        case ItemType::Shard:
            return 1;
    }
    const std::string message = formatText("Unknown ItemType. [ItemType={0}]",
                                           {std::to_string(static_cast<int>(itemType))});
    engine::Log::error(message);
    throw std::invalid_argument(message);
}

void DataMgr::addMoney(const engine::BigInt& num) {
    MyItem& money = item(ItemType::Money);
    money.num += num;
    countDispMoney();
    onMoneyChangedSbj.push(money.num);
}

void DataMgr::countDispMoney() {
    if (dispMoneyNum == item(ItemType::Money).num) return;
    cDispMoney.stop();
    cDispMoney = startTask(gradualIncMoney());
}

void DataMgr::countDispShard() {
    if (dispShardNum == item(ItemType::Shard).num) return;
    cDispShard.stop();
    cDispShard = startTask(gradualIncShard());
}

bool DataMgr::cnfmMoney(const engine::BigInt& num, bool withAlart) {
    const bool ok = !(item(ItemType::Money).num < num);
    if (withAlart && !ok) {
        MstMgr* mst = MstMgr::Instance();
        const std::string text = mst ? mst->GetText("money_not_enough") : MstMgr::NO_KEY_TEXT;
        withView([&](ViewMgr& view) { view.showMsg(text); });
        return false;
    }
    return ok;
}

bool DataMgr::cnsmMoney(const engine::BigInt& num) {
    if (!cnfmMoney(num, false)) return false;
    item(ItemType::Money).num -= num;
    // The label counts down from what it shows, as it counts up after a gain.
    countDispMoney();
    return true;
}

bool DataMgr::checkMoney(const engine::BigInt& num) const {
    return item(ItemType::Money).num >= num;
}

std::string DataMgr::getMoneyString(bool GetDispNum) const {
    return UtilityMgr::ToReadableString(GetDispNum ? dispMoneyNum : item(ItemType::Money).num);
}

std::string DataMgr::getMoneyGainString() const {
    return UtilityMgr::ToReadableString(moneyGainNum);
}

void DataMgr::addShard(const engine::BigInt& num) {
    MyItem& shard = item(ItemType::Shard);
    shard.num += num;
    countDispShard();
    onShardChangedSbj.push(shard.num);
}

bool DataMgr::cnfmShard(const engine::BigInt& num, bool withAlart) {
    const bool ok = !(item(ItemType::Shard).num < num);
    if (withAlart && !ok) {
        withView([](ViewMgr& view) { view.showDialogFromId("shard_not_enough", nullptr); });
        return false;
    }
    return ok;
}

bool DataMgr::cnsmShard(const engine::BigInt& num) {
    if (!cnfmShard(num, false)) return false;
    item(ItemType::Shard).num -= num;
    countDispShard();
    return true;
}

std::string DataMgr::getShardString(bool GetDispNum) const {
    return UtilityMgr::ToReadableString(GetDispNum ? dispShardNum : item(ItemType::Shard).num);
}

std::string DataMgr::getShardGainString() const {
    return UtilityMgr::ToReadableString(shardGainNum);
}

void DataMgr::updateItemAllImmediate() {
    if (SaveMgr* save = SaveMgr::Instance()) save->save(ITEM_SAVE_STR, myItemMap);
}

// Ten equal steps from the displayed amount towards the real one, up after a gain and down
// after a spend, then a snap to the real amount as it is by then (including anything added
// meanwhile).
engine::Task DataMgr::gradualIncMoney() {
    const MyItem& money = item(ItemType::Money);
    const engine::BigInt delta = (money.num - dispMoneyNum) / kCountSteps;
    for (int i = 0; i < kCountSteps; ++i) {
        co_await engine::seconds(kCountSeconds / kCountSteps);
        dispMoneyNum += delta;
        withView([](ViewMgr& view) { view.updateMoneyTextForDisp(); });
    }
    dispMoneyNum = money.num;
    withView([](ViewMgr& view) { view.updateMoneyTextForDisp(); });
}

engine::Task DataMgr::gradualIncShard() {
    const MyItem& shard = item(ItemType::Shard);
    const engine::BigInt delta = (shard.num - dispShardNum) / kCountSteps;
    for (int i = 0; i < kCountSteps; ++i) {
        co_await engine::seconds(kCountSeconds / kCountSteps);
        dispShardNum += delta;
        withView([](ViewMgr& view) { view.updateShardTextForDisp(); });
        onDispShardChangedSbj.push(dispShardNum);
    }
    dispShardNum = shard.num;
    withView([](ViewMgr& view) { view.updateShardTextForDisp(); });
    // The amount it comes to rest on counts too: what the menu offers follows the label.
    onDispShardChangedSbj.push(dispShardNum);
}

// ---- planet --------------------------------------------------------------------------------

MyPlnt* DataMgr::GetMyPlnt(std::string_view id) {
    auto it = myPlntMap.find(std::string(id));
    return it != myPlntMap.end() ? &it->second : nullptr;
}

bool DataMgr::updatePlntLvup(const std::string& id) {
    MyPlnt* plnt = GetMyPlnt(id);
    if (!plnt) return false;
    plnt->lv += 1;
    savePlnt();
    onPlntLvChangedSbj.push(plnt->lv);
    return true;
}

int DataMgr::planetLevel(int lvOffset) const {
    auto it = myPlntMap.find(kPlanetId);
    if (it == myPlntMap.end()) throw std::logic_error("the planet is read before DataMgr::OnLoad");
    return it->second.lv + lvOffset;
}

const PlntMst& DataMgr::planetMaster() const {
    const MstMgr* mst = MstMgr::Instance();
    if (!mst) {
        throw std::logic_error(
            "the planet's master record is read without the MstMgr of the scene");
    }
    return mst->GetPlntData(kPlanetId);
}

int DataMgr::getPlntEffectMoney(int lvOffset) const {
    return PlntFormula::effectMoney(visitorPayConficient, visitorPayBase, planetLevel(lvOffset));
}

int DataMgr::getPlntEffectShard(int lvOffset) const {
    return PlntFormula::effectShard(planetMaster(), planetLevel(lvOffset));
}

engine::BigInt DataMgr::getPlntUpgradeCost(int lvOffset) const {
    const PlntMst& plnt = planetMaster();
    return PlntFormula::upgradeCost(plnt.costFirst, plnt.costRateUp, planetLevel(lvOffset));
}

std::string DataMgr::getPlntUpgradeCostString() const {
    return UtilityMgr::ToReadableString(getPlntUpgradeCost(0));
}

void DataMgr::savePlnt() {
    if (SaveMgr* save = SaveMgr::Instance()) save->save(PLNT_SAVE_STR, myPlntMap);
}

// ---- constellations ------------------------------------------------------------------------

MyZodiac* DataMgr::GetMyZodiac(std::string_view id) {
    return myZodiacMap.find(id);
}

void DataMgr::ForEachZodiac(const std::function<void(MyZodiac&)>& action) {
    myZodiacMap.forEach([&](const std::string&, MyZodiac& zodiac) { action(zodiac); });
}

void DataMgr::insertZodiac(const std::vector<MyZodiac>& zodiacList) {
    for (const MyZodiac& zodiac : zodiacList) {
        if (!myZodiacMap.insert(zodiac.id, zodiac)) {
            throw std::invalid_argument("the constellation \"" + zodiac.id +
                                        "\" is unlocked already");
        }
    }
    saveZodiac();
}

void DataMgr::updateZodiac(const std::string& id, bool isProjected) {
    MyZodiac* zodiac = myZodiacMap.find(id);
    if (!zodiac) throw std::out_of_range("the constellation \"" + id + "\" is not unlocked");
    zodiac->isProjected = isProjected;
    saveZodiac();
}

engine::BigInt DataMgr::getZodiacCreateCost() const {
    int projected = 0;
    for (const auto& [id, zodiac] : myZodiacMap) {
        if (zodiac.isProjected) ++projected;
    }
    switch (projected) {
        case 0:
            return engine::BigInt(50);
        case 1:
            return engine::BigInt(5000);
        case 2:
            return engine::BigInt(20000);
        default:
            return engine::BigInt(100000);
    }
}

engine::BigInt DataMgr::getZodiacUpgradeCost(int /*id*/) const {
    return engine::BigInt(1000);
}

std::string DataMgr::getZodiacUpgradeCostString(int id) const {
    return UtilityMgr::ToReadableString(getZodiacUpgradeCost(id));
}

void DataMgr::saveZodiac() {
    if (SaveMgr* save = SaveMgr::Instance()) save->save(ZODIAC_SAVE_STR, myZodiacMap);
}

// ---- museum and exhibits -------------------------------------------------------------------

std::string DataMgr::getMuseumUpgradeCostString() const {
    return UtilityMgr::ToReadableString(getMuseumUpgradeCost());
}

engine::BigInt DataMgr::getExhibitUpgradeCost(int id) const {
    return engine::BigInt(static_cast<long long>(id) * 1000);
}

std::string DataMgr::getExhibitUpgradeCostString(int id) const {
    return UtilityMgr::ToReadableString(getExhibitUpgradeCost(id));
}

void DataMgr::calcTest() const {
    const auto amount = engine::BigInt::parse("12343000040005000000000000000000000000000000000000");
    engine::Log::info(UtilityMgr::ToReadableString(*amount));
}

}  // namespace lumenhall
