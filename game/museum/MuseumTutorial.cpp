// The tutorial MuseumMgr runs: six scripted steps, each a task of timed messages, dialogs,
// camera and effect changes that ends by posting the next goal and saving a slot. Money and
// planet-level events (MuseumMgr.cpp) and the first appearance (SkyMgr) start the steps;
// crntTutorialBackFlag lets the chain resume after a restart:
//   0 nothing yet, 2 step 0 done, 2 x step + 1 while a step runs, 2 x step + 2 once it is done.

#include <string>

#include "engine/core/Log.h"
#include "engine/render/VirtualCamera.h"
#include "game/camera/CameraMgr.h"
#include "game/economy/DataMgr.h"
#include "game/master/MstMgr.h"
#include "game/museum/MuseumMgr.h"
#include "game/save/SaveMgr.h"
#include "game/sky/SkyMgr.h"
#include "game/ui/MissionPnlCtrl.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {
namespace {

using engine::BigInt;

constexpr int kLastStep = 5;
constexpr int kGoalLv = 5;
constexpr const char* kProjectionState = "Projection_common";

bool isStep(int flag) {
    return flag >= 0 && flag <= kLastStep;
}

void save() {
    if (SaveMgr* saveMgr = SaveMgr::Instance()) saveMgr->safeSave();
}

std::string text(const char* id) {
    const MstMgr* mst = MstMgr::Instance();
    return mst ? mst->GetText(id) : MstMgr::NO_KEY_TEXT;
}

std::string textFormat(const char* id, const std::string& arg) {
    const MstMgr* mst = MstMgr::Instance();
    return mst ? mst->GetTextFormat(id, {arg}) : MstMgr::NO_KEY_TEXT;
}

void showMsg(const std::string& message) {
    if (ViewMgr* view = ViewMgr::Instance()) view->showMsg(message);
}

void showMsgFromId(const char* id) {
    if (ViewMgr* view = ViewMgr::Instance()) view->showMsgFromId(id);
}

// A dialog whose OK opens `menu`.
void showDialogOpening(const char* id, MenuType menu) {
    if (ViewMgr* view = ViewMgr::Instance()) {
        view->showDialogFromId(id, [menu] {
            if (ViewMgr* v = ViewMgr::Instance()) v->setMenuUI(menu);
        });
    }
}

// The menus closed and the top UI slid out, for a show in the sky.
void clearTheStage() {
    if (ViewMgr* view = ViewMgr::Instance()) {
        view->setMenuUI(MenuType::None);
        view->showTopUI(false);
    }
}

void showTopUI() {
    if (ViewMgr* view = ViewMgr::Instance()) view->showTopUI(true);
}

void setStarrySkyLayer(int layer) {
    if (SkyMgr* sky = SkyMgr::Instance()) sky->setStarrySkyLayer(layer);
}

void createMeteor() {
    if (SkyMgr* sky = SkyMgr::Instance()) sky->createMeteor();
}

}  // namespace

void MuseumMgr::doTutorial(int flag) {
    if (ViewMgr* view = ViewMgr::Instance()) view->hideMissionPnl();
    engine::Log::info("doTutorial : " + std::to_string(flag));
    // One chain at a time: a step still running is cut off where it stands.
    stopAllTasks();
    startTask(doTutorialAsync(flag));
}

engine::Task MuseumMgr::doTutorialAsync(int flag) {
    crntTutorialFlag = flag;
    if (isStep(flag)) crntTutorialBackFlag = 2 * flag + 1;
    save();
    co_await engine::seconds(2);
    switch (flag) {
        case 0:
            co_await tutorial0();
            break;
        case 1:
            co_await tutorial1();
            break;
        case 2:
            co_await tutorial2();
            break;
        case 3:
            co_await tutorial3();
            break;
        case 4:
            co_await tutorial4();
            break;
        case 5:
            co_await tutorial5();
            break;
        default:
            break;  // recorded and saved, nothing to run
    }
}

void MuseumMgr::doTutorialBack() {
    const int back = crntTutorialBackFlag;
    engine::Log::info("doTutorialBack : " + std::to_string(back));
    if (back <= 1) {
        startTask(tutorial0());
        return;
    }
    switch (back) {
        case 2:
            showGoal(textFormat("tutorial_1", fullCostToLv5().toString()));
            return;
        case 3:
            startTask(tutorial1());
            return;
        case 4:
            showGoalFromId("tutorial_5");
            return;
        case 5:
            startTask(tutorial2());
            return;
        default:
            break;
    }
    restoreSkyAfterLv5();
    switch (back) {
        case 6:
            showGoalFromId("tutorial_7");
            break;
        case 7:
            startTask(tutorial3());
            break;
        case 8:
            showGoalFromId("tutorial_9");
            break;
        case 9:
            startTask(tutorial4());
            break;
        case 11:
            startTask(tutorial5());
            break;
        default:
            showSkyDome();
            break;  // 10, and 12 or more: the tutorial is complete
    }
}

engine::Task MuseumMgr::tutorial0() {
    // The sum is fixed at the start: the goal names the same amount as the first message.
    const std::string fullCost = fullCostToLv5().toString();
    showMsg(textFormat("tutorial_1", fullCost));
    co_await engine::seconds(msgInterval);
    showMsgFromId("tutorial_2");
    co_await engine::seconds(msgInterval);
    showMsgFromId("tutorial_3");
    co_await engine::seconds(msgInterval);
    crntTutorialBackFlag = 2;
    save();
    showGoal(textFormat("tutorial_1", fullCost));
}

engine::Task MuseumMgr::tutorial1() {
    showMsgFromId("tutorial_4");
    co_await engine::seconds(msgInterval);
    showMsgFromId("tutorial_5");
    co_await engine::seconds(msgInterval);
    crntTutorialBackFlag = 4;
    save();
    showGoalFromId("tutorial_5");
    showDialogOpening("tutorial_6", MenuType::Plnt);
    co_await engine::seconds(msgInterval);
}

engine::Task MuseumMgr::tutorial2() {
    clearTheStage();
    co_await engine::seconds(0.5);
    setStarView(true);
    setProjection(true);
    co_await engine::seconds(10);
    setStarrySkyLayer(3);
    co_await engine::seconds(4);
    setStarView(false);
    showTopUI();
    showMsg(textFormat("tutorial_visitor_add", std::to_string(CalcMaxVisitorCount())));
    co_await engine::seconds(msgInterval);
    showMsgFromId("tutorial_7");
    co_await engine::seconds(msgInterval);
    crntTutorialBackFlag = 6;
    save();
    showGoalFromId("tutorial_7");
    createMeteor();
    co_await engine::seconds(msgInterval);
    setProjection(false);
}

engine::Task MuseumMgr::tutorial3() {
    showMsg(textFormat("tutorial_visitor_add", std::to_string(CalcMaxVisitorCount())));
    co_await engine::seconds(msgInterval);
    showZodiacOpenDialog("Cassiopeia");
    co_await engine::seconds(5);
    showMsgFromId("tutorial_9");
    co_await engine::seconds(msgInterval);
    crntTutorialBackFlag = 8;
    save();
    showGoalFromId("tutorial_9");
    showDialogOpening("tutorial_10", MenuType::Zodiac);
    co_await engine::seconds(msgInterval);
}

engine::Task MuseumMgr::tutorial4() {
    co_await engine::seconds(2);
    showMsgFromId("tutorial_11");
    co_await engine::seconds(msgInterval);
    showMsgFromId("tutorial_12");
    co_await engine::seconds(msgInterval);
    showMsgFromId("tutorial_13");
    co_await engine::seconds(msgInterval);
    crntTutorialBackFlag = 10;
    save();
}

engine::Task MuseumMgr::tutorial5() {
    clearTheStage();
    co_await engine::seconds(0.5);
    setStarView(true);
    setProjection(true);
    co_await engine::seconds(12);
    showSkyDome();
    co_await engine::seconds(3);
    setStarView(false);
    showTopUI();
    crntTutorialBackFlag = 12;
    save();
    co_await engine::nextFrame();
    setProjection(false);
}

BigInt MuseumMgr::fullCostToLv5() const {
    DataMgr* data = DataMgr::Instance();
    const MyPlnt* plnt = data ? data->GetMyPlnt(DataMgr::kPlanetId) : nullptr;
    BigInt cost(0);
    if (!plnt) return cost;
    for (int from = 1; from < kGoalLv; ++from) cost += data->getPlntUpgradeCost(from - plnt->lv);
    return cost;
}

void MuseumMgr::showGoal(const std::string& goal) const {
    if (ViewMgr* view = ViewMgr::Instance()) view->showMissionPnl(goal);
}

void MuseumMgr::showGoalFromId(const char* textId) const {
    showGoal(text(textId));
}

// The planet's projection effect, switched on and played from its start, or switched off.
void MuseumMgr::setProjection(bool on) const {
    engine::Animator* fx = plntProjectStarFx.get();
    if (!fx) return;
    fx->object().setActive(on);
    if (on) fx->play(kProjectionState, 0);
}

void MuseumMgr::setStarView(bool on) const {
    CameraMgr* cameras = CameraMgr::Instance();
    if (cameras && cameras->vcamStar) cameras->vcamStar->object().setActive(on);
}

// The sky as the first projection leaves it: every star layer lit, the first meteor falling.
void MuseumMgr::restoreSkyAfterLv5() const {
    setStarrySkyLayer(SkyMgr::LayerCount);
    createMeteor();
}

void MuseumMgr::showSkyDome() const {
    SkyMgr* sky = SkyMgr::Instance();
    if (sky && sky->Skysample_dome) sky->Skysample_dome->setActive(true);
}

}  // namespace lumenhall
