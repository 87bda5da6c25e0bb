#pragma once
// The opening video's panel: decides when the video has ended, either at the
// clip's length after playback started or at a click on the full-screen video
// button once the skip delay has passed, whichever comes first. The end jumps
// the video to its last frame and hands over to the title manager.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/ui/Button.h"
#include "engine/video/VideoPlayer.h"
#include "game/ui/PnlBase.h"

namespace lumenhall {

class VideoPnlCtl : public PnlBase {
public:
    bool isEnableSkip = true;              // scene setting: whether a click can end the video early
    float skipEnableSeconds = 2;           // scene setting: seconds after the start before it can
    engine::Ref<engine::Button> videoBtn;  // full-screen skip button
    engine::Ref<engine::VideoPlayer> videoPlayer;  // plays the opening clip
    engine::Ref<engine::Object> skipCue;           // "tap to skip", hidden when the video ends
    // Set when the video has ended or was skipped; only its first true value counts.
    engine::ObservableValue<bool> isEnd{false};

protected:
    void start() override;

private:
    void onVideoStarted();
    void onVideoEnded();
};

}  // namespace lumenhall
