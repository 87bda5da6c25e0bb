#include "game/museum/VisitorObjCtrl.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RuntimeParts.h"
#include "engine/reactive/TimeStreams.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/TweenManager.h"
#include "game/camera/CameraMgr.h"
#include "game/economy/DataMgr.h"
#include "game/museum/MuseumMgr.h"
#include "game/museum/VisitorStateIdle.h"
#include "game/museum/VisitorStateWalk.h"
#include "game/ui/BurstFx.h"
#include "game/ui/EntityMgr.h"

namespace lumenhall {
namespace {

// Visitors step onto the floor this far in front of the planet (towards -z), at floor level.
constexpr float kEntryOffsetZ = -2;

}  // namespace

void VisitorObjCtrl::EnterMuseum(int index) {
    if (index < 0 || index >= static_cast<int>(visitorAnims.size())) {
        throw std::out_of_range("visitor " + object().name() + " has no model " +
                                std::to_string(index) + " (it has " +
                                std::to_string(visitorAnims.size()) + ")");
    }
    engine::Vec3 planet{};
    if (MuseumMgr* museum = MuseumMgr::Instance()) {
        if (engine::Object* plnt = museum->PlntTrans.get()) planet = plnt->transform().position();
    }
    for (std::size_t i = 0; i < visitorAnims.size(); ++i) {
        if (engine::Animator* model = visitorAnims[i].get()) {
            model->object().setActive(static_cast<int>(i) == index);
        }
    }
    transform().setPosition({planet.x, 0, planet.z + kEntryOffsetZ});
    object().setActive(true);
    enterMuseumAction.raise(*this);

    engine::Animator* model = visitorAnims[static_cast<std::size_t>(index)].get();
    stateMachine.Clear();
    // Clear keeps the key of the state left behind: a visitor coming in again would only be
    // told "Same state:Walk" and stand still. Every entry starts as a fresh machine does.
    stateMachine.crntState = VisitorStateType::Idle;
    stateMachine.Add(VisitorStateType::Idle,
                     std::make_unique<VisitorStateIdle>(transform(), model));
    stateMachine.Add(VisitorStateType::Walk,
                     std::make_unique<VisitorStateWalk>(transform(), model));
    stateMachine.SetState(VisitorStateType::Walk);
}

void VisitorObjCtrl::ExitMuseum() {
    exitMuseumAction.raise(*this);
}

bool VisitorObjCtrl::IsHeart() const {
    const engine::Object* bubble = bubbleUI.get();
    return bubble && bubble->activeSelf();
}

void VisitorObjCtrl::hideHeart() {
    if (engine::Object* bubble = bubbleUI.get()) bubble->setActive(false);
    if (!heartCounted_) return;
    heartCounted_ = false;
    --HeartCount;
}

void VisitorObjCtrl::onExitMuseum(VisitorObjCtrl& visitor) {
    visitor.object().setActive(false);
}

void VisitorObjCtrl::onPointerClick(const engine::PointerEventData&) {
    engine::Log::info("visitor clicked!");
    if (!IsHeart()) return;
    tapHeartAction.raise(*this);
    if (BurstFx* burst = heartBurst.get()) {
        if (engine::Object* bubble = bubbleUI.get())
            burst->play(bubble->transform().localPosition());
    }
    hideHeart();
}

void VisitorObjCtrl::start() {
    if (EntityMgr* entities = EntityMgr::Instance(); entities && canvasContainer) {
        bubbleUI = entities->createBubbleUI(kHeartSprId, &canvasContainer->object(), {0, 0, 0});
    }
    if (engine::Object* bubble = bubbleUI.get()) {
        heartRestPos_ = bubble->transform().localPosition();
        bubble->setActive(false);
    }

    engine::Random& random = engine::randomOf(runtime());
    const float firstChange = random.range(5.0f, 10.0f);
    const float changeEvery = random.range(3.0f, 10.0f);
    engine::timer(firstChange, changeEvery)
        .subscribe([this](const int64_t&) { onStateTick(); })
        .addTo(object());

    const DataMgr* data = DataMgr::Instance();
    const float paySec = data ? data->visitorPaySec : 0;
    if (paySec > 0) {
        const float firstPay = random.range(0.5f * paySec, 0.5f * paySec + paySec);
        engine::timer(firstPay, paySec)
            .subscribe([this](const int64_t&) { onPaymentTick(); })
            .addTo(object());
    } else {
        // A period of zero would tick every frame forever: no payments rather than a flood.
        engine::Log::error("Visitor " + object().name() +
                           ": visitorPaySec must be greater than 0; it pays nothing");
    }
    // Watched every frame, switched on or not, so a heart always times out.
    engine::everyUpdate().subscribe([this](const int64_t&) { watchHeart(); }).addTo(object());
}

void VisitorObjCtrl::update() {
    stateMachine.Update();
    faceCamera();
}

void VisitorObjCtrl::onDestroy() {
    // A heart still up when the visitor goes (the scene ends) is no longer shown: counting
    // it on would leave fewer hearts, or none, for the next scene of the program.
    if (heartCounted_) {
        heartCounted_ = false;
        --HeartCount;
    }
}

void VisitorObjCtrl::onStateTick() {
    if (!object().activeInHierarchy() || stateMachine.stateTable.empty()) return;
    if (stateMachine.GetState() == VisitorStateType::Idle) {
        stateMachine.SetState(VisitorStateType::Walk);
        return;
    }
    const bool walkOn = engine::randomOf(runtime()).range(0, 2) == 1;
    stateMachine.SetState(walkOn ? VisitorStateType::Walk : VisitorStateType::Idle);
}

void VisitorObjCtrl::onPaymentTick() {
    if (!object().activeInHierarchy()) return;
    const DataMgr* data = DataMgr::Instance();
    if (data && !IsHeart() && HeartCount < data->visitorHeartMaxCount) {
        const float roll = engine::randomOf(runtime()).value();
        if (data->visitorHeartRate / 100 > roll) showHeart();
    }
    getAutoMoneyAction.raise(*this);
}

void VisitorObjCtrl::showHeart() {
    engine::Object* bubble = bubbleUI.get();
    if (!bubble) return;
    bubble->setActive(true);
    heartCounted_ = true;
    ++HeartCount;
    // Always into the resting place: a rise cut short would otherwise start the next one
    // from wherever it stopped, and the heart would creep down the visitor over time.
    heartRise_.kill();
    engine::TweenManager& tweens = engine::tweensOf(runtime());
    engine::Transform& t = bubble->transform();
    heartRise_ = tweens.sequence()
                     .append(tweens.localMove(t, heartRestPos_, kHeartRiseSec))
                     .setEase(engine::Ease::OutExpo)
                     .setTarget(t);
    t.setLocalPosition(heartRestPos_ - engine::Vec3::up() * kHeartRiseDistance);
}

void VisitorObjCtrl::faceCamera() {
    engine::RectTransform* container = canvasContainer.get();
    CameraMgr* cameras = container ? CameraMgr::Instance() : nullptr;
    engine::VirtualCamera* vcam = cameras ? cameras->vcamMain.get() : nullptr;
    if (vcam) container->transform().setRotation(vcam->transform().rotation());
}

void VisitorObjCtrl::watchHeart() {
    const bool shown = IsHeart();
    if (shown && !heartWasShown_) {
        // Each new heart gets the whole wait; the countdown of an earlier one is dropped.
        heartTimeout_.dispose();
        const DataMgr* data = DataMgr::Instance();
        const float waitSec = data ? data->visitorHeartDisapperSec : 0;
        heartTimeout_ = engine::timer(waitSec).subscribe([this](const int64_t&) {
            if (IsHeart()) hideHeart();
        });
        heartTimeout_.addTo(object());
    }
    heartWasShown_ = shown;
}

}  // namespace lumenhall
