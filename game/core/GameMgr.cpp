#include "game/core/GameMgr.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/RuntimeParts.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/reactive/TimeStreams.h"
#include "engine/util/BigInt.h"
#include "game/audio/AudioMgr.h"
#include "game/camera/CameraMgr.h"
#include "game/economy/DataMgr.h"
#include "game/economy/UtilityMgr.h"
#include "game/master/MstMgr.h"
#include "game/museum/ExhibitMgr.h"
#include "game/museum/MuseumMgr.h"
#include "game/museum/VisitorMgr.h"
#include "game/save/SaveMgr.h"
#include "game/services/NotifMgr.h"
#include "game/sky/SkyMgr.h"
#include "game/ui/PnlBase.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {
namespace {

// Runs `action` on the manager if it exists; a missing one has already been
// reported by its lookup, and the start sequence carries on without it.
template <class T, class F>
void with(F&& action) {
    if (T* manager = T::Instance()) action(*manager);
}

std::string replaceFirst(std::string text, const std::string& placeholder,
                         const std::string& value) {
    std::size_t at = text.find(placeholder);
    if (at != std::string::npos) text.replace(at, placeholder.size(), value);
    return text;
}

}  // namespace

void GameMgr::Init() {
    engine::SceneManager& scenes = engine::scenesOf(runtime());
    scenes.sceneLoaded
        .connect([this](engine::Scene& scene, engine::LoadMode mode) {
            additiveSceneIsLoaded(scene, mode);
        })
        .addTo(*this);
    engine::appOf(runtime())
        .paused.connect([this](bool paused) { onApplicationPause(paused); })
        .addTo(*this);

    for (const std::string& name : additiveScenes) {
        if (scenes.findLoaded(name)) {
            // Already there, so no load event will come: the step is done.
            completePrepare();
            continue;
        }
        if (scenes.isLoading(name)) continue;  // on its way: its load event counts the step
        engine::Log::info(replaceFirst("{0}シーンが存在しないため、追加します。", "{0}", name));
        scenes.loadScene(name, engine::LoadMode::Additive);
    }
}

void GameMgr::start() {
    if (loadingPnl) loadingPnl->setActive(true);
    gameStartCheckCounter.asObservable()
        .first([](int count) { return count >= PREPARE_COUNT; })
        .subscribe([this](int) { startGame(); })
        .addTo(*this);
    listenSettingBtn();
    initGame();
}

void GameMgr::initGame() {
    engine::Application& app = engine::appOf(runtime());
    app.targetFrameRate = 30;
    app.sleepTimeout = engine::SleepTimeout::NeverSleep;
    // The tweens need no set-up: the runtime owns them with their defaults.
    loadGameData();
}

void GameMgr::loadGameData() {
    with<SaveMgr>([](SaveMgr& save) { save.loadLatest(); });
}

void GameMgr::completePrepare() {
    gameStartCheckCounter.setValue(gameStartCheckCounter.value() + 1);
}

void GameMgr::additiveSceneIsLoaded(engine::Scene& scene, engine::LoadMode /*mode*/) {
    if (scene.name() == "UI") completePrepare();
}

void GameMgr::startGame() {
    with<AudioMgr>([](AudioMgr& m) { m.playBGM(0, true); });
    with<MstMgr>([](MstMgr& m) { m.OnLoad(); });
    with<DataMgr>([](DataMgr& m) { m.OnLoad(); });
    with<ViewMgr>([](ViewMgr& m) { m.OnLoad(); });
    with<MuseumMgr>([](MuseumMgr& m) { m.OnLoad(); });
    with<ExhibitMgr>([](ExhibitMgr& m) { m.OnLoad(); });
    with<VisitorMgr>([](VisitorMgr& m) { m.OnLoad(); });
    with<CameraMgr>([](CameraMgr& m) { m.OnLoad(); });
    with<SkyMgr>([](SkyMgr& m) { m.OnLoad(); });
    with<NotifMgr>([](NotifMgr& m) { m.cancelAllNotificaton(); });
    doOfflineReward();
    if (loadingPnl) loadingPnl->setActive(false);
    // The stored time follows the play, so a process that ends without going to the background
    // (killed, crashed, the power gone) is away only from its last refresh on.
    engine::interval(kPlayTimeRefreshSec)
        .subscribe([this](const int64_t&) {
            if (!engine::appOf(runtime()).isPaused())
                with<SaveMgr>([](SaveMgr& s) { s.saveGoBgAppTime(); });
        })
        .addTo(*this);
    if (!messageAfterReload_.empty()) {
        const std::string textId = std::exchange(messageAfterReload_, {});
        with<ViewMgr>([&](ViewMgr& view) { view.showMsgFromId(textId); });
    }
}

void GameMgr::doOfflineReward() {
    MuseumMgr* museum = MuseumMgr::Instance();
    SkyMgr* sky = SkyMgr::Instance();
    engine::BigInt money = museum ? museum->CalcOfflineMoney() : engine::BigInt(0);
    engine::BigInt shards = sky ? sky->CalcOfflineShard() : engine::BigInt(0);
    // The absence is settled: the next one is counted from now, whatever ends this process.
    with<SaveMgr>([](SaveMgr& save) { save.saveGoBgAppTime(); });
    if (money == 0 && shards == 0) return;
    // The dialog only tells: the amounts are paid at once, whatever the player does with it.
    with<ViewMgr>([&](ViewMgr& view) {
        // In the currency bar's own form, so the same amount reads the same in both places.
        view.showDialogFromIdFormat("back_to_game", {UtilityMgr::ToReadableString(money),
                                                     UtilityMgr::ToReadableString(shards)});
    });
    with<DataMgr>([&](DataMgr& data) {
        data.addMoney(money);
        data.addShard(shards);
    });
}

void GameMgr::onApplicationPause(bool paused) {
    if (paused) {
        if (!isRunning()) return;
        bool reminder = true;
        with<SaveMgr>([&](SaveMgr& save) {
            save.saveGoBgAppTime();
            reminder = save.loadReminderSetting();
        });
        if (!reminder) return;  // the player turned the comeback reminder off
        MstMgr* mst = MstMgr::Instance();
        std::string body = mst ? mst->GetText("push_comeback") : std::string();
        with<NotifMgr>(
            [&](NotifMgr& notif) { notif.setNotification(notificationTitle, body, 86400); });
        return;
    }
    with<NotifMgr>([](NotifMgr& notif) { notif.cancelAllNotificaton(); });
    if (isRunning()) doOfflineReward();
}

void GameMgr::showSettingPnl() {
    if (!settingPnl) return;
    // A panel opens through its own step, which refreshes what it shows.
    if (PnlBase* pnl = settingPnl->getComponent<PnlBase>()) {
        pnl->setPnl(true);
    } else {
        settingPnl->setActive(true);
    }
}

void GameMgr::setSettingUI(engine::Object* pnl, engine::Button* btn) {
    settingPnl = pnl;
    settingBtn = btn;
    listenSettingBtn();
}

void GameMgr::listenSettingBtn() {
    settingBtnSub_.dispose();
    if (!settingBtn) return;
    settingBtnSub_ =
        settingBtn->onClick.subscribe([this](const engine::Unit&) { showSettingPnl(); });
    settingBtnSub_.addTo(*this);
}

void GameMgr::reloadGame(const std::string& textId) {
    messageAfterReload_ = textId;
    engine::scenesOf(runtime()).loadScene("Main");
}

void GameMgr::quitApp() {
    with<SaveMgr>([](SaveMgr& save) { save.saveGoBgAppTime(); });
    engine::appOf(runtime()).quit();
}

}  // namespace lumenhall
