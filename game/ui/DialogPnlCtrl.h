#pragma once
// The dialog: a text and an OK button. Callbacks given with the text run, in
// the order they came, when the player presses OK; a dialog shown again before
// OK shows its new text and keeps the earlier callbacks ahead of the new one.
//
// OK closes the dialog before it runs the callbacks, so a callback may show the
// next dialog (or call this one again) and that dialog stays up for the player.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/PnlBase.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace lumenhall {

class DialogPnlCtrl : public PnlBase {
public:
    using PnlBase::setPnl;

    engine::Ref<engine::Label> dialogText;
    engine::Ref<engine::Button> okBtn;
    std::vector<std::function<void()>> callback;  // run on OK, oldest first

    // Shows `msg`; a given `onOk` joins the callbacks.
    void setPnl(const std::string& msg, std::function<void()> onOk);
    // Drops the pending callbacks and hides the dialog.
    void initPnl() override;

protected:
    // The OK button is bound as soon as the dialog first exists in the scene,
    // so even a tap in the frame right after the first showing is heard.
    void awake() override;

private:
    void onOk();
};

}  // namespace lumenhall
