#include "game/ui/ViewMgr.h"

#include "game/economy/DataMgr.h"
#include "game/master/MstMgr.h"

namespace lumenhall {
namespace {

// Appends, dropping the oldest texts once the list is twice the kept length,
// so the cost stays constant per text.
void remember(std::vector<std::string>& texts, std::string text) {
    texts.push_back(std::move(text));
    if (texts.size() >= 2 * ViewMgr::kRecentTexts) {
        texts.erase(texts.begin(),
                    texts.end() - static_cast<std::ptrdiff_t>(ViewMgr::kRecentTexts));
    }
}

}  // namespace

void ViewMgr::showDialogFromIdFormat(const std::string& textId,
                                     const std::vector<std::string>& params,
                                     std::function<void()> onOk) {
    MstMgr* mst = MstMgr::Instance();
    remember(shownDialogs, mst ? mst->GetTextFormat(textId, params) : textId);
    engine::Log::info("dialog: " + shownDialogs.back());
    if (onOk) onOk();
}

// ---- the wallet's labels and messages ----

void ViewMgr::updateMoneyText() {
    if (DataMgr* data = DataMgr::Instance()) {
        remember(moneyTexts, data->getMoneyString(false));
        remember(moneyGainTexts, data->getMoneyGainString());
    }
}

void ViewMgr::updateMoneyTextForDisp() {
    if (DataMgr* data = DataMgr::Instance()) remember(moneyTexts, data->getMoneyString(true));
}

void ViewMgr::updateShardText() {
    if (DataMgr* data = DataMgr::Instance()) {
        remember(shardTexts, data->getShardString(false));
        remember(shardGainTexts, data->getShardGainString());
    }
}

void ViewMgr::updateShardTextForDisp() {
    if (DataMgr* data = DataMgr::Instance()) remember(shardTexts, data->getShardString(true));
}

void ViewMgr::showMsg(const std::string& text) {
    remember(shownMsgs, text);
    engine::Log::info("message: " + text);
}

void ViewMgr::showDialogFromId(const std::string& textId, std::function<void()> callback) {
    MstMgr* mst = MstMgr::Instance();
    remember(shownDialogs, mst ? mst->GetText(textId) : textId);
    engine::Log::info("dialog: " + shownDialogs.back());
    if (callback) callback();
}

// ---- the menu switch and the top UI ----

void ViewMgr::setNonOperationFlag(bool nonOperation) {
    if (MenuIsOpen()) return;
    isNonOperation = nonOperation;
    nonOperationFlags.push_back(nonOperation);
}

}  // namespace lumenhall
