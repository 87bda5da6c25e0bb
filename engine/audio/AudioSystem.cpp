#include "engine/audio/AudioSystem.h"

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioSystem::AudioSystem(Runtime& runtime)
    : device_(std::make_unique<RecordingAudioDevice>(
          [&runtime] { return runtime.time().unscaledTime; })) {
    pauseRoute_ = runtime.app().paused.connect([this](bool paused) { device_->setPaused(paused); });
}

AudioSystem::~AudioSystem() {
    pauseRoute_.dispose();
}

void AudioSystem::setDevice(std::unique_ptr<AudioDevice> device) {
    if (!device) return;
    device_ = std::move(device);
}

RecordingAudioDevice* AudioSystem::recording() {
    return dynamic_cast<RecordingAudioDevice*>(device_.get());
}

}  // namespace engine
