/*
 * Owns the audio device, starting with a recording one, and passes application pauses on to it.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/RuntimeParts.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem::AudioSystem(Runtime& runtime)
    : device_(std::make_unique<RecordingAudioDevice>(
          [&runtime] { return timeOf(runtime).unscaledTime; })) {
    // Reads device_ when the pause arrives, so a replacement device gets it too.
    pauseRoute_ =
        appOf(runtime).paused.connect([this](bool paused) { device_->setPaused(paused); });
}

AudioSystem::~AudioSystem() {
    pauseRoute_.dispose();
}

void AudioSystem::setDevice(std::unique_ptr<AudioDevice> device) {
    // Keeps device_ non-null, which device() and time() rely on.
    if (!device) return;
    device_ = std::move(device);
}

RecordingAudioDevice* AudioSystem::recording() {
    return dynamic_cast<RecordingAudioDevice*>(device_.get());
}

}  // namespace engine
