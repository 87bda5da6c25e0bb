#pragma once
// A voice of the scene: plays its clip (or one-shots) through the runtime's
// audio device. Changes of volume, pitch or loop reach the device at once, so a
// tween on `volume` through setVolume() fades the sound. Disabling or
// destroying the source stops it.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(std::shared_ptr<AudioClip> clip) : clip_(std::move(clip)) {}

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void setClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    void setVolume(float v);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void setPitch(float p);
    bool loop() const { return loop_; }
    void setLoop(bool on);
    bool music = false;        // tells the backend this is the music voice
    bool playOnAwake = false;  // plays when the component is first enabled

    // Starts the clip from its beginning (nothing without a clip).
    void play();
    // Starts the clip at `time` on the audio clock (AudioSystem::time()).
    void playScheduled(double time);
    // Plays `clip` once over whatever this source plays, at volume x volumeScale.
    void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    void stop();
    bool isPlaying() const;
    int id() const { return id_; }

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    AudioVoice voice() const;
    AudioDevice* device() const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    int id_ = 0;
};

}  // namespace engine
