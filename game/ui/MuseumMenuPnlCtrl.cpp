/*
 * Reads the museum's level, boosts and price from DataMgr and passes them to the display helpers
 * inherited from LevelMenuPnl. Each update method redraws one part from current data and keeps
 * nothing, so they can run in any order and while the menu is closed. They run when the texts
 * change, before the menu is shown and after a purchase; incoming money redraws the button alone.
 * If a manager they need is absent, they leave the widgets as they are.
 */
#include "game/ui/MuseumMenuPnlCtrl.h"

#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/util/BigInt.h"
#include "game/economy/DataMgr.h"
#include "game/master/MstMgr.h"
#include "game/ui/UpgradeBtnCtrl.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {
namespace {

void setLabel(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (engine::Label* l = label.get()) l->setText(text);
}

// A rate in percent as the player reads it: whole, grouped, with a plus.
std::string percent(float rate) {
    // Rounds to the nearest whole number, halves away from zero, before grouping: 12.5 gives
    // "+13%".
    return "+" + engine::BigInt(static_cast<std::int64_t>(std::llround(rate))).format("N0") + "%";
}

}  // namespace

void MuseumMenuPnlCtrl::start() {
    if (UpgradeBtnCtrl* btn = upgradeBtn.get()) {
        btn->OnClick().subscribe([this](engine::Unit) { upgradeMuseum(); }).addTo(*this);
    }
    redrawOnTextsChanged(*this, [this] {
        updateMuseumLvBar();
        updateMoneyBoostText();
        updateShardBoostText();
        updateUpgradeBtn();
    });
    // Money that comes in while the menu is closed re-prices the button too.
    if (DataMgr* data = DataMgr::Instance()) {
        data->OnMoneyChanged()
            .subscribe([this](const engine::BigInt&) { updateUpgradeBtn(); })
            .addTo(*this);
    }
}

void MuseumMenuPnlCtrl::setPnl() {
    updateMuseumLvBar();
    updateMoneyBoostText();
    updateShardBoostText();
    updateUpgradeBtn();
    PnlBase::setPnl();
}

void MuseumMenuPnlCtrl::updateMuseumLvBar() {
    DataMgr* data = DataMgr::Instance();
    MstMgr* mst = MstMgr::Instance();
    if (!data || !mst) return;
    const int lv = data->museumLv;
    setLabel(museumLvText, std::to_string(lv));
    // Both bar numbers are counted from the previous special level. At level 3 with prev 0 and
    // next -1, the bar gets value 3 and maximum -1.
    const int prev = mst->getPrevMuseumSpLv(lv);
    const int next = mst->getNextMuseumSpLv(lv);
    // The museum's track has no special levels: next is -1, the maximum falls below the
    // value, and the slider pins it there, a full bar.
    setMuseumLvBar(lv - prev, next - prev);
}

void MuseumMenuPnlCtrl::setMuseumLvBar(int crnt, int max) {
    showLevelBar(museumLvBar, museumLvBarText, crnt, max);
}

void MuseumMenuPnlCtrl::updateMoneyBoostText() {
    DataMgr* data = DataMgr::Instance();
    if (!data) return;
    // Argument 0 asks for the boost now and 1 for the one at the next boost level; the helper
    // takes them in that order.
    showMoneyEffects(percent(data->getMuseumMoneyBoostRate(0)),
                     percent(data->getMuseumMoneyBoostRate(1)));
}

void MuseumMenuPnlCtrl::updateShardBoostText() {
    DataMgr* data = DataMgr::Instance();
    if (!data) return;
    showShardEffects(percent(data->getMuseumShardBoostRate(0)),
                     percent(data->getMuseumShardBoostRate(1)));
}

void MuseumMenuPnlCtrl::updateUpgradeBtn() {
    DataMgr* data = DataMgr::Instance();
    if (!data) return;
    // The second argument only sets the button's look. The click stays live, which is why
    // upgradeMuseum tests the payment itself.
    showUpgradePrice(data->getMuseumUpgradeCostString(),
                     data->checkMoney(data->getMuseumUpgradeCost()));
}

void MuseumMenuPnlCtrl::upgradeMuseum() {
    DataMgr* data = DataMgr::Instance();
    if (!data) return;
    // Payment comes before the level-up: the price is still that of the current level, and a
    // refusal returns with level and display untouched.
    if (!data->cnsmMoney(data->getMuseumUpgradeCost())) return;
    data->lvupMuseum();
    // The new level moves the bar, the boosts and the next price, so all four parts are redrawn
    // here.
    updateMuseumLvBar();
    updateMoneyBoostText();
    updateShardBoostText();
    updateUpgradeBtn();
}

}  // namespace lumenhall
