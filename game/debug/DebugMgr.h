#pragma once
// The debug menu of development builds: a switch button that cycles a test page (shortcuts
// into the game: money, shards, a meteor, a simulated absence, the tutorial's first
// projection), a debug page (reset, language, a test notification) and neither, and the log
// panel that shows the game's log while a page is open. In any other build the whole debug
// UI is destroyed before the first frame.
//
// A development build is one configured with LUMENHALL_DEV_BUILD (the debug and asan
// presets); `isDevelopmentBuild` carries that decision so a test can make either.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/core/SingletonBehaviour.h"
#include "game/debug/DebugBtnCtrl.h"

namespace engine {
class Object;
}

namespace lumenhall {

class LogPnlCtrl;

#ifdef LUMENHALL_DEV_BUILD
inline constexpr bool kDevelopmentBuild = true;
#else
inline constexpr bool kDevelopmentBuild = false;
#endif

// One action of a page: what a button runs, and its caption.
struct DebugAction {
    std::function<void()> act;
    std::string name;     // empty when registered without one
    std::string actName;  // the operation it runs, the caption when `name` is empty

    const std::string& getName() const { return name.empty() ? actName : name; }
};

class DebugMgr : public SingletonBehaviour<DebugMgr> {
public:
    engine::Ref<engine::RectTransform> DebugUI;  // root of the debug UI
    engine::Ref<engine::Object> DebugBtnParent;  // the debug page
    engine::Ref<engine::Object> TestBtnParent;   // the test page
    std::vector<engine::Ref<DebugBtnCtrl>> debugBtns;
    std::vector<engine::Ref<DebugBtnCtrl>> testBtns;
    engine::Ref<DebugBtnCtrl> switchBtn;
    std::vector<DebugAction> testActions;
    std::vector<DebugAction> debugActions;
    int debugFlag = 0;  // 0 hidden, 1 test page shown, 2 debug page shown
    bool isFast = false;
    bool bannerIsOn = true;
    bool hasMainBtn = true;
    bool hasCommonMenu = true;
    bool hasCurrency = true;
    int starryLayer = 1;  // the star layer skyboxTest set last
    float pinchSpd = 0.02f;

    // Scene settings beyond the menu itself.
    bool isDevelopmentBuild = kDevelopmentBuild;
    engine::Ref<LogPnlCtrl> logPnl;  // shows the game's log while a page is open

    void setTest(std::function<void()> act, std::string name, std::string actName = "");
    void setDebug(std::function<void()> act, std::string name, std::string actName = "");
    // Both pages hidden, the switch labelled "Debug", debugFlag 0.
    void hideDebugMenu();
    // One click of the switch button: test page, debug page, hidden, and round again.
    void switchPage();
    // Wires the fields from the DebugUI hierarchy: "switchBtn", "DebugBtns" and "TestBtns",
    // each page's buttons taken alternately from its "topBtns" and "btmBtns" rows.
    void resetInspector();

    // ---- the test page ----
    void addMoney();
    void addShard();
    void createMeteor();
    // A random absence of 1 to 3899 s paid as a return would pay it; the stored time of
    // going to the background is put back afterwards, whatever happened.
    void offlineText();
    void forceTutorial();

    // ---- the debug page ----
    // Deletes the slots and the settings, then loads "Main" again.
    void reset();
    // Japanese <-> English (any other language goes to Japanese), then loads "Main" again.
    void changeLang();
    void setTestNotif();

    // ---- further operations ----
    void toggleMenuBtn();
    void toggleCommonMenu();
    void toggleCurrency();
    void toggleTopCam();
    void toggleExhibitCam();
    void toggleStarCam();
    void showCassiopeia();
    void idleCassiopeia();
    void highlightCassiopeia();
    void skyboxTest();
    void pinchSpdUp();
    void pinchSpdDown();
    void speedUp();
    void stopTime();
    void showBanner();
    void deleteData();

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void registerActions();
    void showPages(bool test, bool debug);
    static void bindButtons(const std::vector<engine::Ref<DebugBtnCtrl>>& buttons,
                            const std::vector<DebugAction>& actions, engine::Component& owner);
    void setTimeScale(float scale);

    // The sink only queues: a line may be logged in the middle of any engine phase, and the
    // panel starts tasks and sets labels, which it does next frame instead.
    int logSinkId_ = -1;
    std::deque<std::string> pendingLogs_;
};

}  // namespace lumenhall
