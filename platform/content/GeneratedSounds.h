#pragma once
// The game's sound clips, synthesised by code (no audio files): mono float
// samples in -1..1 at kSoundRate. Registered at start with their lengths; the
// samples are made when first played (never, in a run without sound) or ahead
// of that by prepareSounds().

#include <memory>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {
class AudioClip;
class ClipRegistry;
class ContentCache;
}  // namespace engine

namespace platform {

inline constexpr int kSoundRate = 44100;  // samples per second

enum class Sound : int {
    Click = 0,    // a button press: short, dry, bright
    MeteorChime,  // a meteor caught: bell partials ringing out
    Coin,         // money paid: two quick high notes
    LevelUp,      // an upgrade: a rising arpeggio
    AmbientLoop,  // the background: a soft pad that loops without a seam
    PayChime,     // a visitor pays: a small bright coin, light enough to repeat often
    Count
};

// "click", "meteor_chime", ... (as scenes name them).
std::string_view soundName(Sound sound);

struct SoundSamples {
    std::vector<float> samples;  // mono, -1..1
    int rate = kSoundRate;       // samples per second
    bool loops = false;          // made to repeat seamlessly
};

SoundSamples makeSound(Sound sound);

// The same, as an engine clip named soundName(sound), ready for an AudioSource; its samples
// are made on first use, or read from `cache` when an earlier start kept them there (and kept
// there when made).
std::shared_ptr<engine::AudioClip> makeClip(
    Sound sound, std::shared_ptr<const engine::ContentCache> cache = nullptr);

// Every sound, each under its name, into the runtime's clips (both runs do this at start).
void registerSounds(engine::ClipRegistry& clips,
                    const std::shared_ptr<const engine::ContentCache>& cache = nullptr);

// Makes the samples of the registered sounds on a thread of their own (joined when the
// returned thread goes), so a run with sound has them by the time it plays them, without
// waiting for them at start.
std::jthread prepareSounds(const engine::ClipRegistry& clips);

}  // namespace platform
