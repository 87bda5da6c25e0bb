#pragma once
// Turns the loaded "Main" scene into a running game: makes sure "UI" is
// loaded, waits for the two preparation steps (the "UI" scene and the save
// restore), then runs the start sequence once. Also handles going to the
// background and coming back: the background time, the comeback reminder and
// the offline reward. The stored time is also moved on when a reward is settled
// and every few seconds of play, so an absence is paid once whatever ends the
// process.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Subscription.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/ui/Button.h"
#include "game/core/SingletonBehaviour.h"

namespace lumenhall {

class GameMgr : public SingletonBehaviour<GameMgr> {
public:
    static constexpr int PREPARE_COUNT = 2;
    // Seconds between refreshes of the stored background time while the game runs.
    static constexpr double kPlayTimeRefreshSec = 10;
    // Completed preparation steps; the game runs once it exceeds 1.
    engine::ObservableValue<int> gameStartCheckCounter{0};
    engine::Ref<engine::Object> loadingPnl;  // optional: cover shown until the start sequence ends
    engine::Ref<engine::Object> settingPnl;  // shown by showSettingPnl
    engine::Ref<engine::Button> settingBtn;  // optional: opens the settings panel
    std::string notificationTitle = "Lumenhall";  // product name on the comeback reminder

    void initGame();
    void loadGameData();
    void completePrepare();
    void additiveSceneIsLoaded(engine::Scene& scene, engine::LoadMode mode);
    void startGame();
    void showSettingPnl();
    // The settings button and panel, for an interface that is built after this manager
    // started (the "UI" scene): clicks of `btn` open `pnl` from now on.
    void setSettingUI(engine::Object* pnl, engine::Button* btn);
    // Loads the game again from its files (after they were replaced under it), telling the
    // player the message `textId` once it runs.
    void reloadGame(const std::string& textId);
    void doOfflineReward();
    void quitApp();

    bool isRunning() const { return gameStartCheckCounter.value() >= PREPARE_COUNT; }

protected:
    void Init() override;
    void start() override;

private:
    void onApplicationPause(bool paused);
    void listenSettingBtn();

    // A message for the next start sequence of this process (the game loaded again).
    static inline std::string messageAfterReload_;
    engine::Subscription settingBtnSub_;

    std::vector<std::string> additiveScenes{"UI"};
};

}  // namespace lumenhall
