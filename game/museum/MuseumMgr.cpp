#include "game/museum/MuseumMgr.h"

#include <cmath>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/RuntimeParts.h"
#include "game/economy/DataMgr.h"
#include "game/master/MstMgr.h"
#include "game/save/SaveMgr.h"
#include "game/sky/SkyMgr.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {
namespace {

using engine::BigInt;

// The planet levels at which the tutorial's level-driven steps start, each once the step
// before it has been reached.
struct LvTrigger {
    int afterFlag;
    int minLv;
    int step;
};
constexpr LvTrigger kTutorialLvTriggers[] = {{1, 5, 2}, {2, 10, 3}, {4, 15, 5}};
constexpr int kTutorialMoneyStep = 1;
constexpr int kTutorialGoalLv = 5;

// A period of zero, a negative or a not-a-number setting would divide into an infinite,
// negative or meaningless count: such a setting earns nothing, and says so.
bool usablePeriod(float periodSec, const char* setting) {
    if (periodSec > 0) return true;
    engine::Log::error(std::string("MuseumMgr: ") + setting + " must be greater than 0, not " +
                       std::to_string(periodSec) + "; it earns nothing");
    return false;
}

// amount x (1 / periodSec), the reciprocal taken in single precision, truncated: the rate the
// currency bar shows. 0 for a period that cannot divide (or so small the rate overflows).
BigInt perSecond(double amount, float periodSec, const char* setting) {
    if (!usablePeriod(periodSec, setting)) return BigInt(0);
    const double rate = amount * static_cast<double>(1.0f / periodSec);
    return std::isfinite(rate) ? BigInt(rate) : BigInt(0);
}

int plntLv(DataMgr* data) {
    const MyPlnt* plnt = data ? data->GetMyPlnt(DataMgr::kPlanetId) : nullptr;
    return plnt ? plnt->lv : 1;  // before the planet is loaded it is at its first level
}

}  // namespace

void MuseumMgr::start() {
    DataMgr* data = DataMgr::Instance();
    if (!data) return;
    data->OnMoneyChanged()
        .subscribe([this](const BigInt& money) { onMoneyChanged(money); })
        .addTo(*this);
    data->OnPlntLvChanged().subscribe([this](const int& lv) { onPlntLvChanged(lv); }).addTo(*this);
}

void MuseumMgr::OnLoad() {
    doTutorialBack();
    UpdateGainCurrency();
}

int MuseumMgr::CalcMaxVisitorCount() const {
    return CalcMaxVisitorCount(plntLv(DataMgr::Instance()));
}

int MuseumMgr::CalcMaxVisitorCount(int plntLevel) {
    for (const VisitorCapacity& row : kVisitorCapacityTable) {
        if (plntLevel < row.lvBound) return row.capacity;
    }
    return kDefaultVisitorCapacity;
}

int MuseumMgr::CalcOneVisitorMoney() const {
    const DataMgr* data = DataMgr::Instance();
    return data ? data->getPlntEffectMoney(0) : 0;
}

void MuseumMgr::UpdateGainCurrency() {
    DataMgr* data = DataMgr::Instance();
    if (!data) return;
    // In 64 bits: far past the last constellation one payment nears the int limit, and
    // fifteen of them would wrap a 32-bit product negative.
    const long long fullMuseumPay =
        static_cast<long long>(CalcMaxVisitorCount()) * CalcOneVisitorMoney();
    data->moneyGainNum =
        perSecond(static_cast<double>(fullMuseumPay), data->visitorPaySec, "visitorPaySec");
    const SkyMgr* sky = SkyMgr::Instance();
    data->shardGainNum = sky ? perSecond(sky->CalcGetShardNum(true).toDouble(),
                                         sky->meteorAppearSec, "meteorAppearSec")
                             : BigInt(0);
    if (ViewMgr* view = ViewMgr::Instance()) {
        view->updateMoneyText();
        view->updateShardText();
    }
}

BigInt MuseumMgr::CalcOfflineMoney() const {
    SaveMgr* save = SaveMgr::Instance();
    DataMgr* data = DataMgr::Instance();
    engine::DateTime wentAway;
    if (!save || !data || !save->loadGoBgAppTime(wentAway)) return BigInt(0);
    // Clamped while still a double: an absence (or a clock moved back) of some 68 years does
    // not fit an int, and a clock moved back reads as a negative absence that pays nothing.
    const double away = engine::clockOf(runtime()).now().secondsSince(wentAway);
    if (!(away >= kOfflineMinSec)) return BigInt(0);
    const int seconds = away >= kOfflineMaxSec ? kOfflineMaxSec : static_cast<int>(away);
    if (!usablePeriod(data->visitorPaySec, "visitorPaySec")) return BigInt(0);
    const float periods = std::trunc(static_cast<float>(seconds) / data->visitorPaySec);
    if (!std::isfinite(periods)) return BigInt(0);
    return BigInt(CalcOneVisitorMoney()) * BigInt(CalcMaxVisitorCount()) *
           BigInt(static_cast<double>(periods));
}

// ---- planet level and money events ----

void MuseumMgr::onMoneyChanged(const BigInt& money) {
    if (crntTutorialFlag == 0 && money > moneyNeededForLv5()) doTutorial(kTutorialMoneyStep);
}

void MuseumMgr::onPlntLvChanged(int lv) {
    checkTutorialLvTrigger(lv);
    switch (lv) {
        case 20:
            showVisitorAddMsg();
            showZodiacOpenDialog("Capricorn");
            break;
        case 30:
        case 40:
            showVisitorAddMsg();
            break;
        case 45:
            showZodiacOpenDialog("Virgo");
            break;
        default:
            break;
    }
    UpdateGainCurrency();
}

void MuseumMgr::checkTutorialLvTrigger(int lv) {
    // One step per level-up: starting a step moves crntTutorialFlag on, and testing the next
    // trigger against it would cut the step just started off at once.
    for (const LvTrigger& trigger : kTutorialLvTriggers) {
        if (crntTutorialFlag == trigger.afterFlag && lv >= trigger.minLv) {
            doTutorial(trigger.step);
            return;
        }
    }
}

BigInt MuseumMgr::moneyNeededForLv5() const {
    DataMgr* data = DataMgr::Instance();
    BigInt needed(0);
    const MyPlnt* plnt = data ? data->GetMyPlnt(DataMgr::kPlanetId) : nullptr;
    if (!plnt) return needed;
    const int lv = plnt->lv;
    for (int from = lv; from < kTutorialGoalLv; ++from)
        needed += data->getPlntUpgradeCost(from - lv);
    return needed;
}

void MuseumMgr::showVisitorAddMsg() const {
    const MstMgr* mst = MstMgr::Instance();
    ViewMgr* view = ViewMgr::Instance();
    if (!mst || !view) return;
    view->showMsg(
        mst->GetTextFormat("tutorial_visitor_add", {std::to_string(CalcMaxVisitorCount())}));
}

void MuseumMgr::showZodiacOpenDialog(const char* zodiacId) const {
    const MstMgr* mst = MstMgr::Instance();
    ViewMgr* view = ViewMgr::Instance();
    if (!mst || !view) return;
    view->showDialogFromIdFormat("tutorial_8", {mst->getZodiacName(zodiacId)});
}

}  // namespace lumenhall
