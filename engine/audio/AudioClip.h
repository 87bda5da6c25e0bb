#pragma once
// A sound in memory: interleaved float samples in -1..1. Clips are made by our
// own code (tones, chimes, music loops) and shared by the sources that play them.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }  // frames per second
    int channels() const { return channels_; }      // 1 mono, 2 stereo
    // Interleaved: frame i is samples[i * channels .. i * channels + channels - 1].
    const std::vector<float>& samples() const { return samples_; }
    int64_t frames() const;
    double length() const;  // seconds
    uint64_t id() const { return id_; }

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<float> samples_;
    uint64_t id_;
};

}  // namespace engine
