#include "platform/content/GeneratedSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipRegistry.h"
#include "engine/save/ContentCache.h"

namespace platform {
namespace {

constexpr double kTwoPi = 6.283185307179586;

std::size_t frameCount(double seconds) {
    return static_cast<std::size_t>(seconds * kSoundRate);
}

std::vector<float> silence(double seconds) {
    return std::vector<float>(frameCount(seconds), 0.0f);
}

// A sine partial with an attack ramp and an exponential decay, added into `out`.
void addPartial(std::vector<float>& out, double start, double frequency, double amplitude,
                double decayPerSecond, double attack = 0.004) {
    auto first = static_cast<std::size_t>(start * kSoundRate);
    for (std::size_t i = first; i < out.size(); ++i) {
        double t = static_cast<double>(i - first) / kSoundRate;
        double envelope = std::min(1.0, t / attack) * std::exp(-decayPerSecond * t);
        if (envelope < 1e-4 && t > attack) break;
        out[i] += static_cast<float>(amplitude * envelope * std::sin(kTwoPi * frequency * t));
    }
}

// Keeps the loudest sample at `peak` (clips are mixed with others, so below 1).
void normalize(std::vector<float>& samples, float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0) return;
    for (float& s : samples) s *= peak / loudest;
}

constexpr double kClickSeconds = 0.06;
constexpr double kChimeSeconds = 1.8;
constexpr double kCoinSeconds = 0.35;
constexpr double kLevelUpSeconds = 0.9;
constexpr double kAmbientSeconds = 8.0;
constexpr double kPayChimeSeconds = 0.42;

SoundSamples click() {
    SoundSamples s{silence(kClickSeconds), kSoundRate, false};
    // Deterministic noise (a fixed LCG), so every run makes the same clip.
    uint32_t state = 0x1234567u;
    float lowPassed = 0;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        float noise = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2 - 1;
        lowPassed += 0.35f * (noise - lowPassed);
        double t = static_cast<double>(i) / kSoundRate;
        s.samples[i] = static_cast<float>(lowPassed * std::exp(-t * 140.0));
    }
    addPartial(s.samples, 0, 1800, 0.5, 90);
    normalize(s.samples, 0.6f);
    return s;
}

SoundSamples meteorChime() {
    SoundSamples s{silence(kChimeSeconds), kSoundRate, false};
    // A bell: inharmonic partials, the higher ones dying sooner.
    const double base = 880;
    const double ratios[] = {1.0, 2.0, 2.76, 5.4, 8.93};
    const double decays[] = {2.2, 3.0, 4.0, 6.0, 9.0};
    const double levels[] = {1.0, 0.6, 0.45, 0.25, 0.12};
    for (int i = 0; i < 5; ++i) addPartial(s.samples, 0, base * ratios[i], levels[i], decays[i]);
    addPartial(s.samples, 0.09, base * 1.5, 0.5, 2.6);  // a second strike a fifth up
    normalize(s.samples, 0.7f);
    return s;
}

SoundSamples coin() {
    SoundSamples s{silence(kCoinSeconds), kSoundRate, false};
    addPartial(s.samples, 0, 1318.5, 0.8, 18);     // E6
    addPartial(s.samples, 0.07, 1975.5, 0.8, 12);  // B6
    normalize(s.samples, 0.6f);
    return s;
}

SoundSamples payChime() {
    SoundSamples s{silence(kPayChimeSeconds), kSoundRate, false};
    // Two strikes a fourth apart, each with a faint inharmonic partial that makes it metal
    // rather than a beep; soft attacks so that a run of them never clicks.
    const double strikes[][2] = {{0.0, 1567.98}, {0.045, 2093.0}};  // G6, then C7
    for (const auto& [at, pitch] : strikes) {
        addPartial(s.samples, at, pitch, 0.7, 17, 0.003);
        addPartial(s.samples, at, pitch * 2.76, 0.12, 38, 0.002);
        addPartial(s.samples, at, pitch * 0.5, 0.10, 14, 0.006);  // a little body below
    }
    normalize(s.samples, 0.5f);
    return s;
}

SoundSamples levelUp() {
    SoundSamples s{silence(kLevelUpSeconds), kSoundRate, false};
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        addPartial(s.samples, 0.08 * i, notes[i], 0.7, 5);
        addPartial(s.samples, 0.08 * i, notes[i] * 2, 0.2, 8);
    }
    normalize(s.samples, 0.6f);
    return s;
}

SoundSamples ambientLoop() {
    // Eight seconds; every frequency makes a whole number of cycles in that time
    // (multiples of 1/8 Hz), and so does the slow swell, so the end meets the start.
    constexpr double kSeconds = kAmbientSeconds;
    SoundSamples s{silence(kSeconds), kSoundRate, true};
    const double chord[] = {110.0, 164.875, 220.0, 277.125, 329.625};  // A2 E3 A3 C#4 E4
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        double t = static_cast<double>(i) / kSoundRate;
        double v = 0;
        for (int k = 0; k < 5; ++k) {
            double swell = 0.6 + 0.4 * std::sin(kTwoPi * (k + 1) * t / kSeconds + k);
            v += swell * std::sin(kTwoPi * chord[k] * t) / (1 + 0.5 * k);
        }
        s.samples[i] = static_cast<float>(v);
    }
    normalize(s.samples, 0.35f);
    return s;
}

struct SoundInfo {
    const char* name;
    SoundSamples (*make)();
    double seconds;  // the length make() gives
};

constexpr SoundInfo kSounds[] = {
    {"click", click, kClickSeconds},
    {"meteor_chime", meteorChime, kChimeSeconds},
    {"coin", coin, kCoinSeconds},
    {"level_up", levelUp, kLevelUpSeconds},
    {"ambient_loop", ambientLoop, kAmbientSeconds},
    {"pay_chime", payChime, kPayChimeSeconds},
};
static_assert(std::size(kSounds) == static_cast<std::size_t>(Sound::Count),
              "every sound needs a name and a synthesiser");

}  // namespace

std::string_view soundName(Sound sound) {
    return kSounds[static_cast<int>(sound)].name;
}

SoundSamples makeSound(Sound sound) {
    return kSounds[static_cast<int>(sound)].make();
}

std::shared_ptr<engine::AudioClip> makeClip(Sound sound,
                                            std::shared_ptr<const engine::ContentCache> cache) {
    // Its length is known now; the synthesis waits for the first one to play it.
    const SoundInfo& info = kSounds[static_cast<int>(sound)];
    const auto frames = static_cast<int64_t>(frameCount(info.seconds));
    auto make = [sound, frames, cache = std::move(cache)] {
        const std::string entry = "sound-" + std::string(soundName(sound));
        if (cache) {
            if (auto kept = cache->loadArray<float>(entry, static_cast<std::size_t>(frames))) {
                return std::move(*kept);
            }
        }
        std::vector<float> samples = makeSound(sound).samples;
        if (cache) cache->storeArray<float>(entry, samples);
        return samples;
    };
    return std::make_shared<engine::AudioClip>(std::string(info.name), kSoundRate, 1, frames,
                                               std::move(make));
}

void registerSounds(engine::ClipRegistry& clips,
                    const std::shared_ptr<const engine::ContentCache>& cache) {
    for (int i = 0; i < static_cast<int>(Sound::Count); ++i)
        clips.add(makeClip(static_cast<Sound>(i), cache));
}

std::jthread prepareSounds(const engine::ClipRegistry& clips) {
    std::vector<std::shared_ptr<engine::AudioClip>> named;
    for (int i = 0; i < static_cast<int>(Sound::Count); ++i) {
        if (auto clip = clips.find(soundName(static_cast<Sound>(i)))) named.push_back(clip);
    }
    return std::jthread([named = std::move(named)] {
        for (const auto& clip : named) clip->samples();
    });
}

}  // namespace platform
