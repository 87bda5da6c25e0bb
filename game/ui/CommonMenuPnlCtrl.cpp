#include "game/ui/CommonMenuPnlCtrl.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/core/GameMgr.h"
#include "game/master/MstMgr.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {

void CommonMenuPnlCtrl::start() {
    // The game manager opens the settings panel: it lives in the other scene, so it learns
    // of the button and the panel here.
    if (GameMgr* game = GameMgr::Instance()) game->setSettingUI(settingPnl.get(), setupBtn.get());
    const std::pair<engine::Button*, const char*> buttons[] = {
        {questBtn.get(), "prepare_achieve"},
        {collectionBtn.get(), "prepare_collection"},
    };
    for (const auto& [btn, textId] : buttons) {
        if (!btn) continue;
        btn->onClick
            .subscribe([this, id = std::string(textId)](engine::Unit) { showPrepareDialog(id); })
            .addTo(*this);
    }
}

void CommonMenuPnlCtrl::setPnl(bool isOn) {
    slide_.to(thisRT.get(), isOn ? 0 : hidePosX);
}

void CommonMenuPnlCtrl::showPrepareDialog(const std::string& textId) {
    ViewMgr* view = ViewMgr::Instance();
    if (!view) return;
    const MstMgr* mst = MstMgr::Instance();
    view->showDialog(
        mst ? mst->GetText("prepare_content") + "\n" + mst->GetText(textId) : MstMgr::NO_KEY_TEXT,
        nullptr);
}

}  // namespace lumenhall
