#pragma once
// The engine's AudioDevice on SDL2's audio device, with a mixer of our own.
// Does: open the audio device (whatever SDL_AUDIODRIVER names: a real device,
// "dummy", or "disk" for tests), one mixer channel per audio source, extra
// channels for one-shots over a source, the music source on a channel of its own with
// its volume following the source (so the engine's fades reach it), pitch by
// resampling the clip, scheduled starts on the device clock (checked every frame by
// pump()), pause and resume of everything.
// Does not: decide what plays (AudioSource and the game do), stream from files.
//
// The mix: SDL's audio thread asks for the next block of samples and the mixer adds up
// every playing channel (clips converted once to the device's rate and layout, as float),
// scaled by its volume and clipped. The frame thread changes channels under SDL's lock of
// the device. Every clip is made by the game itself, so no decoder library is loaded.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace platform {

class SdlAudioDevice final : public engine::AudioDevice {
public:
    // Opens the device; on failure returns none with one line in `error`.
    static std::unique_ptr<SdlAudioDevice> open(std::string& error);
    ~SdlAudioDevice() override;

    void play(const engine::AudioVoice& voice, double startTime) override;
    void playOneShot(const engine::AudioVoice& voice, std::shared_ptr<const engine::AudioClip> clip,
                     float volumeScale) override;
    void stop(int sourceId) override;
    void update(const engine::AudioVoice& voice) override;
    bool isPlaying(int sourceId) const override;
    void release(int sourceId) override;
    double time() const override;
    void setPaused(bool paused) override;

    // Once a frame: starts scheduled voices that are due, frees finished one-shots.
    void pump();

    int deviceRate() const { return rate_; }
    int deviceChannels() const { return channels_; }

private:
    SdlAudioDevice() = default;

    // A clip converted to the device's rate and channels at one pitch: interleaved float.
    using Samples = std::shared_ptr<const std::vector<float>>;
    struct Chunk {
        Samples samples;
        std::weak_ptr<const engine::AudioClip> clip;
    };
    // What the audio thread plays on one channel; changed only under the device's lock.
    struct Channel {
        Samples samples;     // none: silent
        std::size_t at = 0;  // next sample
        float volume = 1;
        bool loop = false;
    };
    struct Voice {
        engine::AudioVoice voice;
        int channel = -1;           // kMusic for the music voice
        double startAt = -1;        // pending scheduled start; -1 when none
        std::vector<int> oneShots;  // channels
    };
    static constexpr int kMusic = -2;

    Chunk* chunkFor(const std::shared_ptr<const engine::AudioClip>& clip, float pitch);
    Voice& voiceFor(const engine::AudioVoice& voice);
    void start(Voice& v);
    int freeChannel();
    void applyVolume(const Voice& v);
    void dropUnusedChunks();

    // The mixer, on the frame thread: each takes the device's lock.
    void playOn(int channel, Samples samples, float volume, bool loop);
    void halt(int channel);
    void setVolume(int channel, float volume);
    bool playing(int channel) const;
    Channel& channel(int index) {
        return index == kMusic ? music_ : mix_[static_cast<std::size_t>(index)];
    }
    const Channel& channel(int index) const {
        return index == kMusic ? music_ : mix_[static_cast<std::size_t>(index)];
    }
    // The audio thread: the next `bytes` of the device's 16-bit output.
    static void fill(void* self, uint8_t* stream, int bytes);
    void mixInto(int16_t* out, std::size_t samples);

    std::map<std::pair<uint64_t, int>, std::unique_ptr<Chunk>> chunks_;  // (clip id, pitch x 1000)
    std::map<int, Voice> voices_;
    std::vector<bool> channelTaken_;
    int musicSource_ = 0;

    // Read by the audio thread.
    std::vector<Channel> mix_;
    Channel music_;
    bool mixPaused_ = false;
    std::vector<float> sum_;  // the block being mixed

    std::chrono::steady_clock::time_point openedAt_;
    std::chrono::steady_clock::time_point pausedAt_;
    std::chrono::steady_clock::duration pausedFor_{};
    bool paused_ = false;
    uint32_t device_ = 0;
    int rate_ = 0;
    int channels_ = 0;
    bool opened_ = false;
    int frames_ = 0;
};

}  // namespace platform
