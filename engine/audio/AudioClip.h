#pragma once
// A sound in memory: interleaved float samples in -1..1. Clips are made by our
// own code (tones, chimes, music loops) and shared by the sources that play them.
// A clip may be made on demand: its length is known at once, its samples are
// made the first time someone asks for them (a run without sound never does).

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    // Made on demand: `make` gives exactly frames * channels samples, called at most once, on
    // whichever thread first asks for the samples.
    AudioClip(std::string name, int sampleRate, int channels, int64_t frames,
              std::function<std::vector<float>()> make);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }  // frames per second
    int channels() const { return channels_; }      // 1 mono, 2 stereo
    // Interleaved: frame i is samples[i * channels .. i * channels + channels - 1].
    const std::vector<float>& samples() const;
    int64_t frames() const { return frames_; }
    double length() const;  // seconds
    uint64_t id() const { return id_; }

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    int64_t frames_;
    bool onDemand_ = false;
    mutable std::function<std::vector<float>()> make_;
    mutable std::once_flag made_;
    mutable std::vector<float> samples_;
    uint64_t id_;
};

}  // namespace engine
