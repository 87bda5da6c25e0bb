#include "game/ui/DialogPnlCtrl.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace lumenhall {

void DialogPnlCtrl::setPnl(const std::string& msg, std::function<void()> onOk) {
    if (onOk) callback.push_back(std::move(onOk));
    if (engine::Label* label = dialogText.get()) label->setText(msg);
    PnlBase::setPnl();
}

void DialogPnlCtrl::initPnl() {
    callback.clear();
    PnlBase::initPnl();
}

void DialogPnlCtrl::awake() {
    if (engine::Button* btn = okBtn.get()) {
        btn->onClick.subscribe([this](engine::Unit) { onOk(); }).addTo(*this);
    }
}

void DialogPnlCtrl::onOk() {
    // Taken out first: closing drops the list, and a callback may add to a new one.
    std::vector<std::function<void()>> pending = std::move(callback);
    callback.clear();
    closePnl();
    for (const auto& action : pending) action();
}

}  // namespace lumenhall
