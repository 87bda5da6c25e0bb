#include "engine/audio/AudioClip.h"

#include <atomic>
#include <stdexcept>

namespace engine {
namespace {
std::atomic<uint64_t> gNextId{1};
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::move(samples)),
      id_(gNextId++) {
    if (sampleRate <= 0 || channels <= 0)
        throw std::invalid_argument("AudioClip '" + name_ + "' needs a sample rate and channels");
}

int64_t AudioClip::frames() const {
    return static_cast<int64_t>(samples_.size()) / channels_;
}

double AudioClip::length() const {
    return static_cast<double>(frames()) / sampleRate_;
}

}  // namespace engine
