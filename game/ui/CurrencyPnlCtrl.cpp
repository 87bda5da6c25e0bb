#include "game/ui/CurrencyPnlCtrl.h"

#include "engine/ui/Label.h"
#include "game/master/MstMgr.h"

namespace lumenhall {
namespace {

void write(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (engine::Label* l = label.get()) l->setText(text);
}

std::string perSecond(const std::string& gain) {
    const MstMgr* mst = MstMgr::Instance();
    return mst ? mst->GetTextFormat("unit_sec", {gain}) : gain;
}

}  // namespace

void CurrencyPnlCtrl::setPnl(bool isOn) {
    slide_.to(thisRT.get(), isOn ? 0 : hidePosX);
}

void CurrencyPnlCtrl::updateMoneyText(const std::string& crnt) {
    write(moneyText, crnt);
}

void CurrencyPnlCtrl::updateMoneyGainText(const std::string& gain) {
    write(moneyGainText, perSecond(gain));
}

void CurrencyPnlCtrl::updateShardText(const std::string& crnt) {
    write(shardText, crnt);
}

void CurrencyPnlCtrl::updateShardGainText(const std::string& gain) {
    write(shardGainText, perSecond(gain));
}

}  // namespace lumenhall
