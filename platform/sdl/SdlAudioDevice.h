#pragma once
// The engine's AudioDevice on SDL2_mixer.
// Does: open the audio device (whatever SDL_AUDIODRIVER names: a real device,
// "dummy", or "disk" for tests), one mixer channel per audio source, extra
// channels for one-shots over a source, the music source as SDL2_mixer's music
// stream with its volume following the source (so the engine's fades reach it),
// pitch by resampling the clip, scheduled starts on the device clock (checked
// every frame by pump()), pause and resume of everything.
// Does not: decide what plays (AudioSource and the game do), stream from files.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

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

    // A clip converted to the device's format at one pitch.
    struct Chunk {
        std::vector<uint8_t> bytes;  // the Mix_Chunk points into these
        Mix_Chunk* chunk = nullptr;
        std::weak_ptr<const engine::AudioClip> clip;
    };
    struct Voice {
        engine::AudioVoice voice;
        int channel = -1;           // -1 for the music voice
        double startAt = -1;        // pending scheduled start; -1 when none
        std::vector<int> oneShots;  // channels
    };

    Chunk* chunkFor(const std::shared_ptr<const engine::AudioClip>& clip, float pitch);
    Voice& voiceFor(const engine::AudioVoice& voice);
    void start(Voice& v);
    int freeChannel();
    void applyVolume(const Voice& v);
    void playMusic(const Voice& v);
    void dropUnusedChunks();

    std::map<std::pair<uint64_t, int>, std::unique_ptr<Chunk>> chunks_;  // (clip id, pitch x 1000)
    std::map<int, Voice> voices_;
    std::vector<bool> channelTaken_;
    std::vector<uint8_t> musicWav_;
    Mix_Music* music_ = nullptr;
    int musicSource_ = 0;
    uint64_t musicClip_ = 0;

    std::chrono::steady_clock::time_point openedAt_;
    std::chrono::steady_clock::time_point pausedAt_;
    std::chrono::steady_clock::duration pausedFor_{};
    bool paused_ = false;
    int rate_ = 0;
    int channels_ = 0;
    uint16_t format_ = 0;
    bool opened_ = false;
    int frames_ = 0;
};

}  // namespace platform
