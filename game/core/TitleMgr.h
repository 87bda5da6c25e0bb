#pragma once
// The title scene's sequence: the opening video, then the waiting panel, then,
// after the player's tap, "Main" loaded in the background with its activation
// held back and switched to once it is ready. "Main" replaces the title scene
// and starts the game; there is no way back.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/task/Task.h"
#include "game/core/SingletonBehaviour.h"

namespace lumenhall {

class VideoPnlCtl;
class WaitingPnlCtl;

class TitleMgr : public SingletonBehaviour<TitleMgr> {
public:
    static constexpr const char* kNextScene = "Main";

    engine::Ref<WaitingPnlCtl> waitingPnl;  // hidden until the video ends
    engine::Ref<VideoPnlCtl> videoPnl;
    bool isNext = false;                       // the player has tapped start
    std::shared_ptr<engine::AsyncLoad> async;  // the running load of "Main"

    // The video has ended: shows the waiting panel.
    void onFinishVideo();
    // The start tap: starts the switch to "Main".
    void onFinishWaiting();
    engine::Task gotoNextScene();
};

}  // namespace lumenhall
