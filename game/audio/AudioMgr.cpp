/*
 * Routes music and effect requests to audio sources and keeps the two volumes in step with the
 * sliders and the save. A music change goes through fadeOutBgm(), which lowers bgmAS to zero and
 * then runs the caller's step: swap the clip, or stop. Effects reach playOn() directly or through
 * one of two throttled streams that start() connects. bgmVol and sfxVol are the shared state: the
 * sliders write them, and later tracks and effects read them.
 */
#include "game/audio/AudioMgr.h"

#include <iterator>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/RuntimeParts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiContext.h"
#include "game/save/SaveMgr.h"

namespace lumenhall {
namespace {

// A burst of identical triggers within this long makes one sound.
constexpr double kSfxThrottleSeconds = 0.016;
constexpr int kSampleSound = 0;  // played when the effect slider is let go
constexpr int kClickSound = 1;
// A few pitches a semitone either side: the backend resamples each pitch once and keeps it.
constexpr float kPayChimePitches[] = {0.944f, 0.972f, 1.0f, 1.029f, 1.059f};

}  // namespace

void AudioMgr::start() {
    sfxSbj.asObservable()
        .throttle(kSfxThrottleSeconds)
        .subscribe([this](int index) { playSfx(index); })
        .addTo(*this);
    // A stream of their own lets chimes keep a 0.12 s gap while other throttled effects keep 0.016
    // s.
    payChimes_.asObservable()
        .throttle(kPayChimeGapSec)
        .subscribe([this](int) { playPayChime(); })
        .addTo(*this);
    // Every button of the interface clicks.
    engine::uiOf(runtime())
        .buttonClicked.subscribe([this](const engine::Unit&) { requestBtnClick(); })
        .addTo(*this);
    bindSliders(bgmSlider.get(), sfxSlider.get());
    if (SaveMgr* save = SaveMgr::Instance()) save->loadVolumeSetting();
    setSliders();
    // A slider reports only a value that moved, and a scene may have no
    // sliders: the restored volumes reach the sources either way.
    changeSfxVol(sfxVol);
    changeBgmVol(bgmVol);
}

void AudioMgr::bindSliders(engine::Slider* bgm, engine::Slider* sfx) {
    // Old bindings go first: binding the same slider twice would otherwise save twice on each
    // release.
    for (engine::Subscription& s : sliderSubs_) s.dispose();
    sliderSubs_.clear();
    bgmSlider = bgm;
    sfxSlider = sfx;
    auto keep = [this](engine::Subscription s) {
        // Kept here for the next rebinding, and tied to the manager below because the handlers
        // capture `this`.
        sliderSubs_.push_back(s);
        s.addTo(*this);
    };
    if (bgm) {
        keep(bgm->onValueChanged.subscribe([this](float v) { changeBgmVol(v); }));
        keep(bgm->onRelease.subscribe([this](const engine::Unit&) { saveBgmVol(); }));
    }
    if (sfx) {
        keep(sfx->onValueChanged.subscribe([this](float v) { changeSfxVol(v); }));
        keep(sfx->onRelease.subscribe([this](const engine::Unit&) { saveSfxVol(); }));
    }
}

void AudioMgr::onDestroy() {
    bgmFade_.kill();  // its completion would reach a manager that is gone
}

void AudioMgr::fadeOutBgm(std::function<void(engine::AudioSource&)> then) {
    engine::AudioSource* source = bgmAS.get();
    if (!source) return;
    // Killing the running fade also drops its completion, so of two quick requests only the later
    // one takes effect. The new fade starts from the volume the source has reached, not from
    // bgmVol.
    bgmFade_.kill();
    // The tween stops on its own when the source goes, so the raw pointer is safe inside it.
    bgmFade_ = engine::tweensOf(runtime())
                   .to([source] { return source->volume(); },
                       [source](float v) { source->setVolume(v); }, 0, fadeTime)
                   .setTarget(*source)
                   .onComplete([source, then = std::move(then)] { then(*source); });
}

void AudioMgr::playBGM(int bgmID, bool force) {
    // crntBgm starts at 0 and survives stopBGM(), so asking for track 0 first, or for the same
    // track after a stop, takes `force`.
    if (bgmID == crntBgm && !force) return;
    crntBgm = bgmID;
    if (bgmID < 0 || bgmID >= static_cast<int>(bgms.size())) {
        engine::Log::error("wrong bgmID");
        return;
    }
    std::shared_ptr<engine::AudioClip> clip = bgms[static_cast<std::size_t>(bgmID)];
    fadeOutBgm([this, clip](engine::AudioSource& source) {
        source.setClip(clip);
        // The fade left the source at 0. bgmVol is read now, not at the request, so a slider moved
        // during the fade counts.
        source.setVolume(bgmVol);
        source.play();
    });
}

void AudioMgr::stopBGM() {
    fadeOutBgm([this](engine::AudioSource& source) {
        source.setVolume(bgmVol);
        source.stop();
    });
}

void AudioMgr::playIntroAndLoop() {
    engine::AudioSource* intro = introAS.get();
    engine::AudioSource* loop = loopAS.get();
    if (!intro || !loop) return;
    engine::AudioSystem& audio = engine::audioOf(runtime());
    intro->playScheduled(audio.time());
    // An intro without a clip counts as 0 s, so the loop is scheduled without a wait.
    double introLength = intro->clip() ? intro->clip()->length() : 0;
    loop->playScheduled(audio.time() + introLength);
}

void AudioMgr::requestSfx(int sfxIndex, bool withThrottle) {
    if (withThrottle) {
        sfxSbj.push(sfxIndex);
    } else {
        playSfx(sfxIndex);
    }
}

void AudioMgr::requestSfx(SfxType sfxType, bool withThrottle) {
    // Caught before the cast, since playOn() would take its number for a sound index.
    if (sfxType == SfxType::None) return;
    requestSfx(static_cast<int>(sfxType), withThrottle);
}

void AudioMgr::requestBtnClick() {
    requestSfx(kClickSound, true);
}

void AudioMgr::requestPayChime() {
    payChimes_.push(kPayChimeSound);
}

void AudioMgr::playPayChime() {
    if (sfxVol <= 0) return;  // sound effects are off
    const auto draw = [this](std::size_t n) {
        return static_cast<std::size_t>(chimeVariation_() % n);
    };
    const float pitch = kPayChimePitches[draw(std::size(kPayChimePitches))];
    // draw(101) yields 0 to 100, so the loudness runs from 0.7 to 1.0; a draw of 50 gives 0.7 +
    // 0.3 x 0.5 = 0.85.
    const float loudness =
        kPayChimeQuietest + (1 - kPayChimeQuietest) * static_cast<float>(draw(101)) / 100.0f;
    playOn(kPayChimeSound, pitch, loudness);
}

void AudioMgr::playSfx(int soundIndex) {
    playOn(soundIndex, 1, 1);
}

void AudioMgr::playOn(int soundIndex, float pitch, float volumeScale) {
    if (soundIndex < 0 || soundIndex >= static_cast<int>(sounds.size())) {
        engine::Log::error("wrong index:" + std::to_string(soundIndex));
        return;
    }
    if (soundASs.empty()) return;
    // The index and the ring are both public, so the ring may have shrunk since the last effect.
    if (sfxASIndex < 0 || sfxASIndex >= static_cast<int>(soundASs.size())) sfxASIndex = 0;
    if (engine::AudioSource* source = soundASs[static_cast<std::size_t>(sfxASIndex)].get()) {
        // All sources busy: the oldest effect gives way.
        if (source->isPlaying()) source->stop();
        // Plain effects pass pitch 1 through here as well; otherwise a source last used by a chime
        // would keep the chime's pitch.
        if (source->pitch() != pitch) source->setPitch(pitch);
        source->playOneShot(sounds[static_cast<std::size_t>(soundIndex)], sfxVol * volumeScale);
    }
    // Moves on even when the source was gone, so one missing source costs one effect per round,
    // not every later one. With three sources the index runs 0, 1, 2, 0.
    sfxASIndex = (sfxASIndex + 1) % static_cast<int>(soundASs.size());
}

void AudioMgr::changeBgmVol(float vol) {
    // Stored as well as applied: a running fade overwrites the source's volume, and its completion
    // then sets this one.
    bgmVol = vol;
    if (engine::AudioSource* source = bgmAS.get()) source->setVolume(vol);
}

void AudioMgr::changeSfxVol(float vol) {
    sfxVol = vol;
    for (const auto& ref : soundASs) {
        if (engine::AudioSource* source = ref.get()) source->setVolume(vol);
    }
}

void AudioMgr::saveBgmVol() {
    if (SaveMgr* save = SaveMgr::Instance()) save->saveVolumeSetting();
}

void AudioMgr::saveSfxVol() {
    if (SaveMgr* save = SaveMgr::Instance()) save->saveVolumeSetting();
    requestSfx(kSampleSound, true);
}

// A slider that moves here reports back through the change handler from bindSliders(), which does
// not save; saving is bound to onRelease.
void AudioMgr::setSliders() {
    if (engine::Slider* slider = sfxSlider.get()) slider->setValue(sfxVol);
    if (engine::Slider* slider = bgmSlider.get()) slider->setValue(bgmVol);
}

}  // namespace lumenhall
