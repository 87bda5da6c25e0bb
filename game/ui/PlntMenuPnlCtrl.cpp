#include "game/ui/PlntMenuPnlCtrl.h"

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/util/BigInt.h"
#include "game/audio/AudioMgr.h"
#include "game/camera/PlntZoomCamCtrl.h"
#include "game/economy/DataMgr.h"
#include "game/economy/UtilityMgr.h"
#include "game/master/MstMgr.h"
#include "game/museum/MuseumMgr.h"
#include "game/save/SaveMgr.h"
#include "game/sky/SkyMgr.h"
#include "game/ui/UpgradeBtnCtrl.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {
namespace {

constexpr int kLevelUpSfx = 3;  // the scene's level-up chime

void setLabel(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (engine::Label* l = label.get()) l->setText(text);
}

std::string readable(int effect) {
    return UtilityMgr::ToReadableString(engine::BigInt(effect));
}

// The planet camera is the museum's: the menu only switches it.
void showPlntZoomCam(bool isOn) {
    MuseumMgr* museum = MuseumMgr::Instance();
    if (!museum) return;
    if (PlntZoomCamCtrl* cam = museum->plntZoomCam.get()) cam->object().setActive(isOn);
}

int plntLv(DataMgr& data) {
    const MyPlnt* plnt = data.GetMyPlnt(DataMgr::kPlanetId);
    return plnt ? plnt->lv : 1;
}

}  // namespace

void PlntMenuPnlCtrl::start() {
    DataMgr* data = DataMgr::Instance();
    if (UpgradeBtnCtrl* btn = upgradeBtn.get()) {
        btn->OnClick()
            .subscribe([this](engine::Unit) {
                // The release of a hold that repeated is not one more purchase.
                if (repeatedThisPress_) return;
                tryUpgrade(true);
            })
            .addTo(*this);
        btn->OnEnter()
            .subscribe([this](engine::Unit) {
                repeatedThisPress_ = false;
                holdStopped_ = false;
            })
            .addTo(*this);
        if (repeatDelayFrames > 0) {
            btn->OnLongPressOnly(repeatDelayFrames,
                                 repeatIntervalFrames < 1 ? 1 : repeatIntervalFrames)
                .subscribe([this](engine::Unit) { onRepeat(); })
                .addTo(*this);
        }
    }
    redrawOnTextsChanged(*this, [this] {
        updatePlntLvBar();
        updateMoneyBoostText();
        updateShardBoostText();
        updateUpgradeBtn();
    });
    // Money that comes in while the menu is closed still re-prices the button, so it is
    // right the moment the menu opens. A purchase publishes nothing here: upgradePlnt
    // refreshes the button itself.
    if (data) {
        data->OnMoneyChanged()
            .subscribe([this](const engine::BigInt&) { updateUpgradeBtn(); })
            .addTo(*this);
    }
}

void PlntMenuPnlCtrl::setPnl() {
    updatePlntLvBar();
    updateMoneyBoostText();
    updateShardBoostText();
    updateUpgradeBtn();
    showPlntZoomCam(true);
    PnlBase::setPnl();
}

void PlntMenuPnlCtrl::initPnl() {
    showPlntZoomCam(false);
    PnlBase::initPnl();
}

void PlntMenuPnlCtrl::updatePlntLvBar() {
    DataMgr* data = DataMgr::Instance();
    MstMgr* mst = MstMgr::Instance();
    if (!data || !mst) return;
    const int lv = plntLv(*data);
    setLabel(plntLvText, std::to_string(lv));
    const int prev = mst->getPrevPlntSpLv(lv, DataMgr::kPlanetId);
    const int next = mst->getNextPlntSpLv(lv, DataMgr::kPlanetId);
    // Past the last special level next is -1: the maximum falls below the value, which the
    // slider pins at its maximum, a full bar.
    setPlntLvBar(lv - prev, next - prev);
}

void PlntMenuPnlCtrl::setPlntLvBar(int crnt, int max) {
    showLevelBar(plntLvBar, plntLvBarText, crnt, max);
}

void PlntMenuPnlCtrl::updateMoneyBoostText() {
    DataMgr* data = DataMgr::Instance();
    if (!data) return;
    showMoneyEffects(readable(data->getPlntEffectMoney(0)), readable(data->getPlntEffectMoney(1)));
}

void PlntMenuPnlCtrl::updateShardBoostText() {
    DataMgr* data = DataMgr::Instance();
    if (!data) return;
    showShardEffects(readable(data->getPlntEffectShard(0)), readable(data->getPlntEffectShard(1)));
}

void PlntMenuPnlCtrl::updateUpgradeBtn() {
    DataMgr* data = DataMgr::Instance();
    if (!data) return;
    showUpgradePrice(data->getPlntUpgradeCostString(),
                     data->checkMoney(data->getPlntUpgradeCost(0)));
}

bool PlntMenuPnlCtrl::tryUpgrade(bool withAlart) {
    DataMgr* data = DataMgr::Instance();
    if (!data) return false;
    if (!data->cnfmMoney(data->getPlntUpgradeCost(0), withAlart)) return false;
    upgradePlnt();
    return true;
}

void PlntMenuPnlCtrl::onRepeat() {
    repeatedThisPress_ = true;
    if (holdStopped_) return;
    // The first shortage tells the player once and ends the hold's purchases.
    if (!tryUpgrade(true)) holdStopped_ = true;
}

void PlntMenuPnlCtrl::upgradePlnt() {
    DataMgr* data = DataMgr::Instance();
    if (!data) return;
    const int lv = plntLv(*data);
    std::vector<MyZodiac> unlocked;
    if (SkyMgr* sky = SkyMgr::Instance()) {
        unlocked = sky->GetUnlockZodiacList(ZodiacLockCondType::PlntLv, {std::to_string(lv + 1)});
    }
    auto buy = [&] {
        data->cnsmMoney(data->getPlntUpgradeCost(0));
        data->updateItemAllImmediate();
        // The museum hears the new level inside this call (capacity, announcements, rates).
        data->updatePlntLvup(DataMgr::kPlanetId);
        if (!unlocked.empty()) data->insertZodiac(unlocked);
    };
    // The money, the level and the constellations it unlocks reach the disk as one.
    if (SaveMgr* save = SaveMgr::Instance()) {
        save->saveTogether(buy);
    } else {
        buy();
    }
    updatePlntLvBar();
    updateMoneyBoostText();
    updateShardBoostText();
    updateUpgradeBtn();
    if (AudioMgr* audio = AudioMgr::Instance()) audio->requestSfx(kLevelUpSfx, false);
}

}  // namespace lumenhall
