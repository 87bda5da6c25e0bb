#include "game/ui/CommonMenuPnlCtrl.h"

#include "engine/ui/Button.h"
#include "game/master/MstMgr.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {

void CommonMenuPnlCtrl::start() {
    const std::pair<engine::Button*, const char*> buttons[] = {
        {setupBtn.get(), "prepare_config"},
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
