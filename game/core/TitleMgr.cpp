#include "game/core/TitleMgr.h"

#include "engine/core/RuntimeParts.h"
#include "engine/core/SceneManager.h"
#include "game/core/WaitingPnlCtl.h"

namespace lumenhall {

void TitleMgr::onFinishVideo() {
    if (waitingPnl) waitingPnl->setPnl();
}

void TitleMgr::onFinishWaiting() {
    isNext = true;
    startTask(gotoNextScene());
}

engine::Task TitleMgr::gotoNextScene() {
    async = engine::scenesOf(runtime()).loadSceneAsync(kNextScene, engine::LoadMode::Single);
    async->allowSceneActivation = false;
    // Held back, the load stops at 0.9 once the scene is ready. A load that could not
    // start (no such scene; the error is logged) is done at once and waits no further.
    while ((!isNext || async->progress < 0.9f) && !async->isDone) co_await engine::nextFrame();
    async->allowSceneActivation = true;
    // The activation replaces this scene, and this task ends with it.
    while (!async->isDone) co_await engine::nextFrame();
}

}  // namespace lumenhall
