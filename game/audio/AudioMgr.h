#pragma once
// Background music and sound effects with saved volumes. Music and effects are
// addressed by index into the two clip tables the scene sets. The music plays
// on one source and changes after a short fade-out; effects play on a small
// ring of sources so that several overlap, and requests may pass a throttle so
// that a burst of identical triggers makes one sound. The two volumes follow
// the sliders of the settings screen at once and are saved when the finger
// leaves a slider; they are restored before the first frame.

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/reactive/EventStream.h"
#include "engine/tween/Tween.h"
#include "game/core/Enums.h"
#include "game/core/SingletonBehaviour.h"

namespace engine {
class AudioSource;
class Slider;
}  // namespace engine

namespace lumenhall {

class AudioMgr : public SingletonBehaviour<AudioMgr> {
public:
    engine::EventStream<int> sfxSbj;  // throttled effect requests (sound indexes)
    std::vector<std::shared_ptr<engine::AudioClip>> bgms;    // the music id is the index
    std::vector<std::shared_ptr<engine::AudioClip>> sounds;  // the sound index is the index
    engine::Ref<engine::AudioSource> bgmAS;                  // plays the music
    std::vector<engine::Ref<engine::AudioSource>> soundASs;  // the ring of effect sources
    int sfxASIndex = 0;                                      // the ring source the next effect uses
    engine::Ref<engine::AudioSource> introAS;                // a music intro (playIntroAndLoop)
    engine::Ref<engine::AudioSource> loopAS;                 // the loop that follows the intro
    int crntBgm = 0;        // the music asked for last (also when it proved invalid)
    float bgmVol = 0.5f;    // 0..1
    float sfxVol = 0.5f;    // 0..1
    float fadeTime = 0.4f;  // seconds of the music fade-out
    engine::Ref<engine::Slider> bgmSlider;  // optional
    engine::Ref<engine::Slider> sfxSlider;  // optional

    // Fades the music out, then plays track bgmID from its start at bgmVol.
    // Asking for the current track does nothing unless `force`.
    void playBGM(int bgmID, bool force);
    // Fades the music out and stops it; crntBgm stays.
    void stopBGM();
    // The intro now, and the loop exactly when the intro ends.
    void playIntroAndLoop();
    void requestSfx(int sfxIndex, bool withThrottle);
    void requestSfx(SfxType sfxType, bool withThrottle);  // None plays nothing
    // The click sound, throttled: bound to buttons in the scene.
    void requestBtnClick();
    // The chime of a visitor's payment. However many visitors pay at once, at most one chime
    // sounds every kPayChimeGapSec; each is a little higher or lower, softer or louder than
    // the last, so a busy hall rings rather than rattles. Silent at an effect volume of 0.
    void requestPayChime();
    static constexpr int kPayChimeSound = 4;          // its index in `sounds`
    static constexpr double kPayChimeGapSec = 0.12;   // the least time between two chimes
    static constexpr float kPayChimeQuietest = 0.7f;  // the softest chime, of sfxVol
    // One effect now on the next ring source, cutting what that source played.
    void playSfx(int soundIndex);
    void changeBgmVol(float vol);
    void changeSfxVol(float vol);
    void saveBgmVol();
    // Saves, then plays sound 0 as a sample of the new volume.
    void saveSfxVol();
    void setSliders();
    // Makes these the volume sliders (either may be null): a drag changes the volume at once,
    // letting go saves it. Replaces the bindings of the sliders before. For a settings screen
    // that is built after the manager started.
    void bindSliders(engine::Slider* bgm, engine::Slider* sfx);

protected:
    void start() override;
    void onDestroy() override;

private:
    // Fades the music to silence, then runs `then` (unless the source is gone).
    void fadeOutBgm(std::function<void(engine::AudioSource&)> then);
    // playSfx with the ring source played at `pitch` and the effect at sfxVol x `volumeScale`.
    void playOn(int soundIndex, float pitch, float volumeScale);
    void playPayChime();

    engine::EventStream<int> payChimes_;          // requests, thinned out by the chimes' throttle
    std::minstd_rand chimeVariation_{20260101u};  // the game's own random draws stay as they were

    engine::Tween bgmFade_;  // the fade in progress; a newer change replaces it
    std::vector<engine::Subscription> sliderSubs_;
};

}  // namespace lumenhall
