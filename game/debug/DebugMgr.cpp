/*
 * Fills two tables of actions, pairs them by index with the buttons of two pages, and lets one
 * switch button step through those pages. The set-up order matters: the tables are filled before
 * the buttons are bound, and the menu is hidden last. Actions reach the game through the managers'
 * Instance() and leave out a manager's step when it is absent. Log lines take a separate path: a
 * sink queues them and update() hands them to the panel a batch at a time.
 */
#include "game/debug/DebugMgr.h"

#include <cstdio>
#include <exception>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/RuntimeParts.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/VirtualCamera.h"
#include "game/camera/CameraMgr.h"
#include "game/core/GameMgr.h"
#include "game/debug/LogPnlCtrl.h"
#include "game/economy/DataMgr.h"
#include "game/economy/UtilityMgr.h"
#include "game/museum/MuseumMgr.h"
#include "game/save/SaveMgr.h"
#include "game/services/NotifMgr.h"
#include "game/sky/SkyMgr.h"
#include "game/ui/PnlBase.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {
namespace {

constexpr const char* kSwitchLabel = "Debug";
constexpr const char* kTestPageLabel = "[1/2] Test機能";
constexpr const char* kDebugPageLabel = "[2/2] Debug機能";
constexpr int kGrantMin = 100000000;  // a grant of money or shards: [kGrantMin, kGrantMax)
constexpr int kGrantMax = 1000000000;
constexpr int kAbsenceMaxSec = 3899;
constexpr int kTestNotifSec = 15;

// 312 -> "0:05:12".
std::string shortTimeSpan(int seconds) {
    // 32 bytes hold any int: the hours take at most six digits (2147483647 / 3600 = 596523), plus
    // signs, colons and the two short fields.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buf;
}

void reloadMain() {
    engine::scenesOf(engine::currentRuntime()).loadScene("Main");
}

// The flag flips even when there is no ViewMgr or panel, so it records the state last asked for,
// not one read back from the panel.
void togglePnl(bool& shown, engine::Ref<PnlBase> ViewMgr::*pnl) {
    shown = !shown;
    const ViewMgr* view = ViewMgr::Instance();
    if (view && view->*pnl) (view->*pnl)->setPnl(shown);
}

void toggleCam(engine::Ref<engine::VirtualCamera> CameraMgr::*cam) {
    CameraMgr* cameras = CameraMgr::Instance();
    if (!cameras || !(cameras->*cam)) return;
    // The object's own active flag is the state here, so a change made elsewhere is taken into
    // account by the next toggle.
    engine::Object& o = (cameras->*cam)->object();
    o.setActive(!o.activeSelf());
}

void cassiopeiaTo(ZodiacStateType state) {
    if (SkyMgr* sky = SkyMgr::Instance()) sky->changeStarStateTo(0, state);
}

}  // namespace

void DebugMgr::start() {
    // Gone at the end of this frame; the set-up below still runs on the doomed buttons.
    if (!isDevelopmentBuild && DebugUI) DebugUI->object().destroy();
    registerActions();
    if (switchBtn) {
        switchBtn->setBtn(kSwitchLabel);
        switchBtn->OnClick().subscribe([this](const engine::Unit&) { switchPage(); }).addTo(*this);
    }
    bindButtons(debugBtns, debugActions, *this);
    bindButtons(testBtns, testActions, *this);
    // Has to follow the binding, because setBtn() activates each button it labels; this switches
    // the page parents off and sets debugFlag to 0.
    hideDebugMenu();
    if (isDevelopmentBuild) {
        // The sink captures `this`, so the id is kept for onDestroy() to remove it before the
        // object goes.
        logSinkId_ = engine::Log::addSink(
            [this](const engine::LogLine& line) { pendingLogs_.push_back(line.text); });
    }
}

void DebugMgr::update() {
    if (pendingLogs_.empty()) return;
    std::deque<std::string> lines;
    // Swapping empties the member first, so a line logged while the panel handles these joins the
    // next batch instead of changing the deque being walked. Without a panel the batch is
    // discarded, which keeps the queue from growing.
    lines.swap(pendingLogs_);
    // The panel drops what comes while it is hidden, as a hidden panel should.
    if (LogPnlCtrl* pnl = logPnl.get()) {
        for (const std::string& line : lines) pnl->Log(line);
    }
}

void DebugMgr::onDestroy() {
    // -1 means that no sink was added, as when isDevelopmentBuild is false.
    if (logSinkId_ >= 0) engine::Log::removeSink(logSinkId_);
    logSinkId_ = -1;
}

void DebugMgr::registerActions() {
    // Cleared first so that a repeated call does not double the entries. The order of the calls
    // below is the order of the buttons: createMeteor, registered third, goes to testBtns[2].
    testActions.clear();
    debugActions.clear();
    setTest([this] { addMoney(); }, "お金", "addMoney");
    setTest([this] { addShard(); }, "カケラ", "addShard");
    setTest([this] { createMeteor(); }, "流れ星", "createMeteor");
    setTest([this] { offlineText(); }, "オフライン報酬", "offlineText");
    setTest([this] { forceTutorial(); }, "Tuto2", "forceTutorial");
    // With an empty name getName() falls back to the last argument, so this button reads "reset".
    setDebug([this] { reset(); }, "", "reset");
    setDebug([this] { changeLang(); }, "", "changeLang");
    setDebug([this] { setTestNotif(); }, "通知", "setTestNotif");
}

void DebugMgr::setTest(std::function<void()> act, std::string name, std::string actName) {
    testActions.push_back({std::move(act), std::move(name), std::move(actName)});
}

void DebugMgr::setDebug(std::function<void()> act, std::string name, std::string actName) {
    debugActions.push_back({std::move(act), std::move(name), std::move(actName)});
}

void DebugMgr::bindButtons(const std::vector<engine::Ref<DebugBtnCtrl>>& buttons,
                           const std::vector<DebugAction>& actions, engine::Component& owner) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        DebugBtnCtrl* btn = buttons[i].get();
        // An empty slot still uses up its index, so the action at that index gets no button.
        if (!btn) continue;
        // With 5 actions and 8 buttons, buttons 0 to 4 are bound and 5 to 7 go blank; actions
        // beyond the last button are left out.
        if (i >= actions.size()) {
            btn->setBtn("");  // a spare button stays, blank and idle
            continue;
        }
        btn->setBtn(actions[i].getName());
        // The handler keeps its own copy, so clearing or refilling the action table later does not
        // leave it with a dangling reference.
        std::function<void()> act = actions[i].act;
        btn->OnClick().subscribe([act](const engine::Unit&) { act(); }).addTo(owner);
    }
}

void DebugMgr::showPages(bool test, bool debug) {
    if (TestBtnParent) TestBtnParent->setActive(test);
    if (DebugBtnParent) DebugBtnParent->setActive(debug);
    // The log panel stays active when one page replaces the other, so its lines survive the
    // change. Hiding both pages deactivates it, and its onDisable() clears the history.
    if (logPnl) logPnl->object().setActive(test || debug);
}

void DebugMgr::hideDebugMenu() {
    showPages(false, false);
    if (switchBtn) switchBtn->setBtn(kSwitchLabel);
    debugFlag = 0;
}

void DebugMgr::switchPage() {
    // Successive clicks take debugFlag from 0 to 1 (test page), from 1 to 2 (debug page), then
    // from 2 to 3 and at once back to 0 in hideDebugMenu().
    const int old = debugFlag;
    debugFlag = old + 1;
    if (old == 0) {
        showPages(true, false);
        if (switchBtn) switchBtn->setBtn(kTestPageLabel);
    } else if (old == 1) {
        showPages(false, true);
        if (switchBtn) switchBtn->setBtn(kDebugPageLabel);
    } else {
        hideDebugMenu();
    }
}

// Only the fields change here. The actions are bound in start(), so buttons wired after that get
// none from this call.
void DebugMgr::resetInspector() {
    if (!DebugUI) return;
    engine::Object& root = DebugUI->object();
    engine::Object* switchObj = root.find("switchBtn");
    switchBtn = switchObj ? switchObj->getComponent<DebugBtnCtrl>() : nullptr;
    DebugBtnParent = root.find("DebugBtns");
    TestBtnParent = root.find("TestBtns");
    auto rows = [&root](const char* page) {
        std::vector<engine::Object*> found;
        // The top row comes first, and a row that is not found is left out of the list. The
        // resulting button order decides which action each button gets.
        for (const char* row : {"/topBtns", "/btmBtns"}) {
            if (engine::Object* o = root.find(std::string(page) + row)) found.push_back(o);
        }
        return found;
    };
    auto collect = [](const std::vector<engine::Object*>& parents,
                      std::vector<engine::Ref<DebugBtnCtrl>>& into) {
        std::vector<DebugBtnCtrl*> list;
        UtilityMgr::SetAllChildToList(parents, list);
        into.assign(list.begin(), list.end());
    };
    collect(rows("TestBtns"), testBtns);
    collect(rows("DebugBtns"), debugBtns);
}

// ---- the test page ----

void DebugMgr::addMoney() {
    DataMgr* data = DataMgr::Instance();
    if (!data) return;
    data->addMoney(engine::BigInt(engine::randomOf(runtime()).range(kGrantMin, kGrantMax)));
    if (ViewMgr* view = ViewMgr::Instance()) view->updateMoneyText();
}

void DebugMgr::addShard() {
    DataMgr* data = DataMgr::Instance();
    if (!data) return;
    data->addShard(engine::BigInt(engine::randomOf(runtime()).range(kGrantMin, kGrantMax)));
    if (ViewMgr* view = ViewMgr::Instance()) view->updateShardText();
}

void DebugMgr::createMeteor() {
    if (SkyMgr* sky = SkyMgr::Instance()) sky->createMeteor();
}

void DebugMgr::offlineText() {
    // The upper bound is exclusive, hence the + 1: the longest span is 3899 s, logged as
    // "1:04:59".
    const int span = engine::randomOf(runtime()).range(1, kAbsenceMaxSec + 1);
    engine::Log::info("span: " + shortTimeSpan(span));
    SaveMgr* save = SaveMgr::Instance();
    if (!save) return;
    engine::DateTime stored;
    // Read before the overwrite below. The result tells whether `stored` holds a real time, which
    // decides what is written back at the end.
    const bool hadStored = save->loadGoBgAppTime(stored);
    // An exception from the reward is logged here instead of leaving the method, so the write that
    // replaces the made-up time still runs.
    try {
        save->saveGoBgAppTime(engine::clockOf(runtime()).now().addSeconds(-span));
        if (GameMgr* game = GameMgr::Instance()) game->doOfflineReward();
    } catch (const std::exception& e) {
        engine::Log::error(e.what());
    }
    // With no time stored before, the absence just paid ends now: leaving the made-up time
    // behind would pay it once more at the next start.
    save->saveGoBgAppTime(hadStored ? stored : engine::clockOf(runtime()).now());
}

void DebugMgr::forceTutorial() {
    if (MuseumMgr* museum = MuseumMgr::Instance()) museum->doTutorial(2);
}

// ---- the debug page ----

void DebugMgr::reset() {
    // The data goes before the scene is loaded again, so the new "Main" does not start from the
    // old save.
    if (SaveMgr* save = SaveMgr::Instance()) save->deleteAllSaveData();
    reloadMain();
}

void DebugMgr::changeLang() {
    if (SaveMgr* save = SaveMgr::Instance()) {
        save->changeLang(save->crntLang == LangType::ja ? static_cast<int>(LangType::en)
                                                        : static_cast<int>(LangType::ja));
    }
    reloadMain();
}

void DebugMgr::setTestNotif() {
    engine::Log::info("Set test notification. notification fire in " +
                      std::to_string(kTestNotifSec) + " sec.");
    if (NotifMgr* notif = NotifMgr::Instance()) {
        notif->setNotification("notif test", "You received notification test properly.",
                               kTestNotifSec);
    }
}

// ---- further operations ----

void DebugMgr::toggleMenuBtn() {
    togglePnl(hasMainBtn, &ViewMgr::mainMenuPnl);
}

void DebugMgr::toggleCommonMenu() {
    togglePnl(hasCommonMenu, &ViewMgr::commonMenuPnl);
}

void DebugMgr::toggleCurrency() {
    togglePnl(hasCurrency, &ViewMgr::currencyPnl);
}

void DebugMgr::toggleTopCam() {
    toggleCam(&CameraMgr::vcamTop);
}

void DebugMgr::toggleExhibitCam() {
    toggleCam(&CameraMgr::vcamExhibit);
}

void DebugMgr::toggleStarCam() {
    toggleCam(&CameraMgr::vcamStar);
}

void DebugMgr::showCassiopeia() {
    cassiopeiaTo(ZodiacStateType::Appear);
    hideDebugMenu();
}

void DebugMgr::idleCassiopeia() {
    cassiopeiaTo(ZodiacStateType::Idle);
    hideDebugMenu();
}

void DebugMgr::highlightCassiopeia() {
    cassiopeiaTo(ZodiacStateType::Highlight);
    hideDebugMenu();
}

void DebugMgr::skyboxTest() {
    // Steps through 1 to LayerCount and wraps to 1; with a count of 3 the calls after the initial
    // 1 would set 2, 3, 1. The step comes before the use, so the field holds the layer just
    // applied.
    starryLayer = starryLayer >= SkyMgr::LayerCount ? 1 : starryLayer + 1;
    engine::Log::info("星レイヤを " + std::to_string(starryLayer) + " に設定しました。");
    if (SkyMgr* sky = SkyMgr::Instance()) sky->setStarrySkyLayer(starryLayer);
}

void DebugMgr::pinchSpdUp() {
    pinchSpd += 0.01f;
    engine::Log::info("pinchSpd:" + std::to_string(pinchSpd));
}

void DebugMgr::pinchSpdDown() {
    pinchSpd -= 0.01f;
    engine::Log::info("pinchSpd:" + std::to_string(pinchSpd));
}

void DebugMgr::speedUp() {
    isFast = !isFast;
    // The flag decides, not the current scale. After stopTime() this call also sets time running
    // again: at double speed if isFast was false, at normal speed if it was true.
    setTimeScale(isFast ? 2.0f : 1.0f);
}

void DebugMgr::stopTime() {
    setTimeScale(0);
}

void DebugMgr::showBanner() {
    bannerIsOn = !bannerIsOn;
}

void DebugMgr::deleteData() {
    if (SaveMgr* save = SaveMgr::Instance()) save->deleteAllSaveData();
    if (GameMgr* game = GameMgr::Instance()) game->quitApp();
}

void DebugMgr::setTimeScale(float scale) {
    // The scale belongs to the runtime's shared time, so it reaches beyond the debug menu.
    engine::timeOf(runtime()).timeScale = scale;
}

}  // namespace lumenhall
