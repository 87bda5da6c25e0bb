#pragma once
// What the backend implements to make sound. Every AudioSource is one voice,
// known to the device by its id; the device mixes the voices and one-shots.
// Volumes are 0..1 gains, pitch a playback-rate factor (1 normal). The device
// keeps its own clock (seconds since it opened) for sample-exact scheduling.

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

struct AudioVoice {
    int sourceId = 0;
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool music = false;  // the source is the music (the backend may stream it apart)
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Starts the voice's clip from its beginning, replacing what the voice
    // played (its one-shots go on). `startTime` on the device clock; at once when
    // it is not in the future.
    virtual void play(const AudioVoice& voice, double startTime) = 0;
    // Plays `clip` once on top of the voice at volume x volumeScale.
    virtual void playOneShot(const AudioVoice& voice, std::shared_ptr<const AudioClip> clip,
                             float volumeScale) = 0;
    // Stops the voice and its one-shots.
    virtual void stop(int sourceId) = 0;
    // New volume, pitch or loop flag of a voice, playing or not.
    virtual void update(const AudioVoice& voice) = 0;
    // True while the voice's clip or any of its one-shots is sounding.
    virtual bool isPlaying(int sourceId) const = 0;
    // The source is gone; forget the voice.
    virtual void release(int sourceId) = 0;
    // Seconds of the device clock.
    virtual double time() const = 0;
    // Application pause: silence everything and hold the clock, or go on.
    virtual void setPaused(bool paused) = 0;
};

}  // namespace engine
