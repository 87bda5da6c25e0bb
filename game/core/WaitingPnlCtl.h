#pragma once
// The panel shown once the opening video has ended: a second after it first
// appears, the first tap on its start button changes the caption to the
// loading text and tells the title manager to go on. Later taps do nothing.

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/ui/PnlBase.h"

namespace lumenhall {

class WaitingPnlCtl : public PnlBase {
public:
    static constexpr double kStartDelaySeconds = 1;  // taps before this are ignored

    engine::Ref<engine::Button> startBtn;    // the tap-to-start button
    engine::Ref<engine::Label> startText;    // its caption
    std::string loadingText = "Loading...";  // the caption once tapped, in the player's language

protected:
    void start() override;

private:
    void onStartTapped();
};

}  // namespace lumenhall
