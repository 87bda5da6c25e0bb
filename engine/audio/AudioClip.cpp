/*
 * Holds samples given up front or made by a callback on first use. Both constructors check the
 * format and take a fresh id, and the frame count is fixed from then on. Only samples() runs the
 * callback, so asking for the length costs nothing.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <stdexcept>

namespace engine {
namespace {
// Atomic, so clips built on different threads get distinct ids.
std::atomic<uint64_t> gNextId{1};

void checkFormat(const std::string& name, int sampleRate, int channels) {
    if (sampleRate <= 0 || channels <= 0)
        throw std::invalid_argument("AudioClip '" + name + "' needs a sample rate and channels");
}
}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(0),
      samples_(std::move(samples)),
      id_(gNextId++) {
    // Must come before the division by channels_.
    checkFormat(name_, sampleRate, channels);
    // Counts whole frames only: 5 stereo samples make 2 frames.
    frames_ = static_cast<int64_t>(samples_.size()) / channels_;
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, int64_t frames,
                     std::function<std::vector<float>()> make)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(frames < 0 ? 0 : frames),
      onDemand_(true),
      make_(std::move(make)),
      id_(gNextId++) {
    checkFormat(name_, sampleRate, channels);
}

const std::vector<float>& AudioClip::samples() const {
    if (onDemand_) {
        // Other threads wait here until the samples are ready. If make_ throws, the flag stays
        // unset and the next call tries again.
        std::call_once(made_, [this] {
            if (make_) samples_ = make_();
            // Frees whatever the callback captured.
            make_ = nullptr;
            // The length told before the samples existed stays the truth.
            samples_.resize(static_cast<std::size_t>(frames_ * channels_), 0.0f);
        });
    }
    return samples_;
}

double AudioClip::length() const {
    return static_cast<double>(frames_) / sampleRate_;
}

}  // namespace engine
