#pragma once
// The runtime's sound: the device in use. Until the platform installs its own,
// a RecordingAudioDevice that follows the runtime's unscaled frame time. The
// application's pause (going to the background) pauses the device. Also the
// clips the game can play, by name.

#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipRegistry.h"
#include "engine/core/Subscription.h"

namespace engine {

class Runtime;
class RecordingAudioDevice;

class AudioSystem {
public:
    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioDevice& device() { return *device_; }
    // Installs the platform's device (before any source plays).
    void setDevice(std::unique_ptr<AudioDevice> device);
    // The headless device, or nullptr when the platform installed its own.
    RecordingAudioDevice* recording();
    // Seconds of the audio clock (for scheduling a clip right after another).
    double time() const { return device_->time(); }
    // A fresh id for a new AudioSource.
    int nextSourceId() { return ++lastSourceId_; }
    // The clips registered at start (filled by the process, read by scene builders).
    ClipRegistry& clips() { return clips_; }

private:
    std::unique_ptr<AudioDevice> device_;
    int lastSourceId_ = 0;
    ClipRegistry clips_;
    Subscription pauseRoute_;
};

}  // namespace engine
