/*
 * Forwards playback to the runtime's device under an id taken in awake(). An id of 0 means awake()
 * has not run, and calls then leave the device alone. Setters store their value first and then
 * send a full voice() snapshot.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/RuntimeParts.h"

namespace engine {

// Looked up on each call, so a device installed later is picked up.
AudioDevice* AudioSource::device() const {
    return &audioOf(runtime()).device();
}

AudioVoice AudioSource::voice() const {
    return {id_, clip_, volume_, pitch_, loop_, music};
}

void AudioSource::awake() {
    id_ = audioOf(runtime()).nextSourceId();
}

void AudioSource::onEnable() {
    if (playOnAwake && clip_) play();
}

void AudioSource::onDisable() {
    if (id_) device()->stop(id_);
}

void AudioSource::onDestroy() {
    if (id_) device()->release(id_);
}

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    // Before awake() the value is only stored; the next voice() carries it.
    if (id_) device()->update(voice());
}

void AudioSource::setPitch(float p) {
    pitch_ = p;
    if (id_) device()->update(voice());
}

void AudioSource::setLoop(bool on) {
    loop_ = on;
    if (id_) device()->update(voice());
}

void AudioSource::play() {
    // Time 0 is not in the future, so the device starts at once.
    playScheduled(0);
}

void AudioSource::playScheduled(double time) {
    if (!id_ || !clip_ || !isActiveAndEnabled()) return;
    device()->play(voice(), time);
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    // Needs no clip_ of its own, only the one passed in.
    if (!id_ || !clip || !isActiveAndEnabled()) return;
    device()->playOneShot(voice(), std::move(clip), volumeScale);
}

void AudioSource::stop() {
    if (id_) device()->stop(id_);
}

bool AudioSource::isPlaying() const {
    return id_ && device()->isPlaying(id_);
}

}  // namespace engine
