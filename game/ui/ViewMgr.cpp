#include "game/ui/ViewMgr.h"

#include "game/economy/DataMgr.h"
#include "game/master/MstMgr.h"

namespace lumenhall {

void ViewMgr::showDialogFromIdFormat(const std::string& textId,
                                     const std::vector<std::string>& params,
                                     std::function<void()> onOk) {
    MstMgr* mst = MstMgr::Instance();
    shownDialogs.push_back(mst ? mst->GetTextFormat(textId, params) : textId);
    engine::Log::info("dialog: " + shownDialogs.back());
    if (onOk) onOk();
}

// ---- the wallet's labels and messages ----

void ViewMgr::updateMoneyText() {
    if (DataMgr* data = DataMgr::Instance()) {
        moneyTexts.push_back(data->getMoneyString(false));
        moneyGainTexts.push_back(data->getMoneyGainString());
    }
}

void ViewMgr::updateMoneyTextForDisp() {
    if (DataMgr* data = DataMgr::Instance()) moneyTexts.push_back(data->getMoneyString(true));
}

void ViewMgr::updateShardText() {
    if (DataMgr* data = DataMgr::Instance()) {
        shardTexts.push_back(data->getShardString(false));
        shardGainTexts.push_back(data->getShardGainString());
    }
}

void ViewMgr::updateShardTextForDisp() {
    if (DataMgr* data = DataMgr::Instance()) shardTexts.push_back(data->getShardString(true));
}

void ViewMgr::showMsg(const std::string& text) {
    shownMsgs.push_back(text);
    engine::Log::info("message: " + text);
}

void ViewMgr::showDialogFromId(const std::string& textId, std::function<void()> callback) {
    MstMgr* mst = MstMgr::Instance();
    shownDialogs.push_back(mst ? mst->GetText(textId) : textId);
    engine::Log::info("dialog: " + shownDialogs.back());
    if (callback) callback();
}

}  // namespace lumenhall
