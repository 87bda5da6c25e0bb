/*
 * Drives one constellation through its states, with changeStateTo as the single way in. Appear
 * runs the projection show, whose timer ends in onAppearEnd and leads to Idle. From then on
 * lateUpdate compares the clock angle with nextDisapperY and starts Disappear; the end of the
 * shrink leads to Reappear, and a timer leads back to Idle. The next threshold is set at the end
 * of a show and at each reappearance. Both the timers and the tween call back into changeStateTo,
 * so a state can change without a request from outside.
 */
#include "game/sky/ZodiacObjCtrl.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RuntimeParts.h"
#include "engine/reactive/TimeStreams.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Label.h"
#include "game/audio/AudioMgr.h"
#include "game/camera/CameraMgr.h"
#include "game/master/MstMgr.h"
#include "game/museum/MuseumMgr.h"
#include "game/sky/SkyMgr.h"
#include "game/ui/FadePnlCtrl.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {

namespace {

// This helper and the two below skip a reference that is not set, so a constellation may lack some
// of its parts.
void setActive(const engine::Ref<engine::Object>& target, bool active) {
    if (engine::Object* object = target.get()) object->setActive(active);
}

void setTrigger(const engine::Ref<engine::Animator>& animator, const char* trigger) {
    if (engine::Animator* a = animator.get()) a->setTrigger(trigger);
}

void setCameraActive(const engine::Ref<engine::VirtualCamera>& vcam, bool active) {
    if (engine::VirtualCamera* v = vcam.get()) v->object().setActive(active);
}

// The show's sounds are not tied to the constellation: hiding it halfway does not silence them.
void playSfxAfter(double seconds, int sfxIndex) {
    engine::timer(seconds).subscribe([sfxIndex](const int64_t&) {
        if (AudioMgr* audio = AudioMgr::Instance()) audio->requestSfx(sfxIndex, false);
    });
}

// Relies on None being the first and Disappear the last value of the enum; a state added outside
// that span would get no visuals.
bool isKnownState(ZodiacStateType state) {
    const int value = static_cast<int>(state);
    return value >= static_cast<int>(ZodiacStateType::None) &&
           value <= static_cast<int>(ZodiacStateType::Disappear);
}

}  // namespace

void ZodiacObjCtrl::changeStateTo(ZodiacStateType state) {
    crntState = state;
    // Every state but None switches the object on, so a hidden constellation needs no separate
    // call before its show.
    object().setActive(state != ZodiacStateType::None);

    engine::Transform& t = transform();
    switch (state) {
        case ZodiacStateType::Disappear:
            engine::tweensOf(runtime())
                .scale(t, engine::Vec3::zero(), kShrinkSec)
                .onComplete([this] { changeStateTo(ZodiacStateType::Reappear); });
            break;
        case ZodiacStateType::Reappear: {
            engine::Random& random = engine::randomOf(runtime());
            // Undoes the shrink to zero that Disappear ended with.
            t.setLocalScale(engine::Vec3::one());
            const engine::Vec3 p = t.localPosition();
            // The height is new but x stays, and lateUpdate uses x to time the next disappearance.
            t.setLocalPosition({p.x, random.range(0.0f, kReappearMaxY), p.z});
            t.setLocalEulerAngles({0, 0, static_cast<float>(random.range(0, 360))});
            if (engine::Object* set = rotasionSetObj.get()) {
                set->transform().setEulerAngles({0, kReappearSetYaw, 0});
            }
            if (engine::Object* b = beam.get()) b->setActive(false);  // the planet projects once
            nextDisapperY = clockDegrees() + kDegreesBetweenCycles;
            // Not kept: a later state change does not stop it.
            engine::timer(kReappearIdleSec)
                .subscribe([this](const int64_t&) { changeStateTo(ZodiacStateType::Idle); })
                .addTo(*this);
            break;
        }
        case ZodiacStateType::Appear:
            aimShowLights();
            activateCameraAsync();
            // A second Appear during a show drops the first one's end, so onAppearEnd runs once,
            // 14 s after the latest request.
            appearTimer.dispose();
            appearTimer = engine::timer(kAppearSec).subscribe([this](const int64_t&) {
                // The handle is emptied first, because onAppearEnd goes on to Idle, which disposes
                // appearTimer while this callback is still running.
                appearTimer = {};
                onAppearEnd();
            });
            playSfxAfter(kAppearSfx1Sec, 1);
            playSfxAfter(kAppearSfx2Sec, 2);
            break;
        default:
            // None, Idle, Highlight, and any value out of range.
            appearTimer.dispose();
            // With its timer gone, a show broken off by one of these states never reaches
            // onAppearEnd: the top UI is not brought back from here and SkyMgr is not told of the
            // appearance.
            deactivateCamera();
            break;
    }

    // A value out of range leaves the three figures as they were.
    if (isKnownState(state)) showVisuals(state);
}

void ZodiacObjCtrl::aimShowLights() {
    if (engine::Label* label = nameText.get()) {
        if (const MstMgr* mst = MstMgr::Instance())
            label->setText(mst->getZodiacName(object().name()));
    }
    engine::Object* b = beam.get();
    const MuseumMgr* museum = MuseumMgr::Instance();
    const engine::Object* planet = museum ? museum->PlntTrans.get() : nullptr;
    if (!b) return;
    // Without a planet to aim from, the beam stays dark and the show goes on without it.
    b->setActive(planet != nullptr);
    if (!planet) return;
    // From the figure's centre to the planet: the beam's strips run along its +z.
    const engine::Vec3 from = b->transform().position();
    const engine::Vec3 to = planet->transform().position();
    const engine::Vec3 parentScale = b->transform().lossyScale();
    b->transform().lookAt(to);
    const float length = (to - from).length() / std::max(parentScale.z, 1e-4f);
    b->transform().setLocalScale({1.6f, 1.6f, length});
}

void ZodiacObjCtrl::showVisuals(ZodiacStateType state) {
    using S = ZodiacStateType;
    const bool showAppear = state == S::Appear || state == S::Reappear;
    // The idle figure stays visible through Disappear, so there is something to see while it
    // shrinks. None matches no figure and hides all three.
    const bool showIdle = state == S::Idle || state == S::Disappear;
    setActive(appear, showAppear);
    setActive(idle, showIdle);
    setActive(highlight, state == S::Highlight);
    switch (state) {
        case S::Idle:
            setTrigger(idleAnim, "Idle");
            break;
        case S::Appear:
        case S::Reappear:
            setTrigger(appearAnim, "Intro");
            break;
        case S::Highlight:
            setTrigger(highlightAnim, "Tap");
            break;
        default:
            break;
    }
}

void ZodiacObjCtrl::activateCameraAsync() {
    // The zoom comes a frame after the first view, so the rig blends out to the
    // first one and then on towards the closer one.
    startTask([](ZodiacObjCtrl& self) -> engine::Task {
        // The constellation comes in as a parameter and not as a capture: the lambda object is
        // gone once this statement ends, while the coroutine keeps its parameters across the wait.
        setCameraActive(self.vcamZodiac, true);
        co_await engine::nextFrame();
        setCameraActive(self.vcamZodiacZoom, true);
    }(*this));
}

void ZodiacObjCtrl::deactivateCamera() {
    setCameraActive(vcamZodiac, false);
    setCameraActive(vcamZodiacZoom, false);
}

void ZodiacObjCtrl::onAppearEnd() {
    if (ViewMgr* view = ViewMgr::Instance()) {
        if (FadePnlCtrl* fade = view->fadePnl.get()) {
            // The panel may call back after the constellation is gone, so it holds a Ref that is
            // checked then, not a bare pointer.
            engine::Ref<ZodiacObjCtrl> self(this);
            fade->setPnl([self] {
                if (ZodiacObjCtrl* zodiac = self.get()) zodiac->deactivateCamera();
            });
        }
        view->showTopUI(true);
    }
    SkyMgr* sky = SkyMgr::Instance();
    // The reset comes before the clock is read below, so that a clock turned back by it is read at
    // its new angle.
    if (sky) sky->resetSkyboxRotation();
    // The cycle starts from the turn the sky is at now, not from wherever it stood when the
    // previous show ended.
    nextDisapperY = clockDegrees() + CycleY;
    changeStateTo(ZodiacStateType::Idle);
    if (sky) sky->OnZodiacAppeared();
}

void ZodiacObjCtrl::lateUpdate() {
    if (CameraMgr* cameras = CameraMgr::Instance()) {
        engine::VirtualCamera* main = cameras->vcamMain.get();
        engine::Object* canvas = canvasContainer.get();
        if (main && canvas) canvas->transform().setRotation(main->transform().rotation());
    }
    // The show is kept whole: the cycle starts once it has ended.
    if (crntState == ZodiacStateType::None || crntState == ZodiacStateType::Disappear ||
        crntState == ZodiacStateType::Appear || !rotasionObj) {
        return;
    }
    // The local x shifts the threshold, so constellations do not all leave at once: with
    // nextDisapperY at 190, one at x = 30 goes past 160 degrees and one at x = -10 past 200.
    if (clockDegrees() > nextDisapperY - transform().localPosition().x) {
        engine::Log::info("ZodiacObjCtrl: " + object().name() + " disappears, count " +
                          std::to_string(static_cast<int>(tmp)));
        tmp += 1;
        // Being in Disappear stops this check from firing again on the next frames, while the
        // clock is still past the threshold.
        changeStateTo(ZodiacStateType::Disappear);
    }
}

float ZodiacObjCtrl::clockDegrees() const {
    const engine::Object* clock = rotasionObj.get();
    return clock ? clock->transform().localEulerAngles().y : 0;
}

void ZodiacObjCtrl::onDestroy() {
    // The show's timer is not tied to the component by addTo and its callback uses this, so it has
    // to be stopped here.
    appearTimer.dispose();
}

}  // namespace lumenhall
