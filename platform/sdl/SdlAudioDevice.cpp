#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace platform {
namespace {

constexpr int kRequestedRate = 44100;
constexpr int kBufferFrames = 1024;
constexpr int kInitialChannels = 32;

int toMixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

int pitchKey(float pitch) {
    return static_cast<int>(std::lround(std::clamp(pitch, 0.05f, 20.0f) * 1000));
}

void putLe16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void putLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

// A 16-bit PCM WAV file in memory: SDL2_mixer's music player reads files, not samples.
std::vector<uint8_t> wavFile(const engine::AudioClip& clip) {
    std::vector<uint8_t> out;
    const auto& samples = clip.samples();
    auto channels = static_cast<uint16_t>(clip.channels());
    auto rate = static_cast<uint32_t>(clip.sampleRate());
    auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    putLe32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLe32(out, 16);
    putLe16(out, 1);  // PCM
    putLe16(out, channels);
    putLe32(out, rate);
    putLe32(out, rate * channels * 2);
    putLe16(out, static_cast<uint16_t>(channels * 2));
    putLe16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    putLe32(out, dataBytes);
    for (float s : samples) {
        auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
        putLe16(out, static_cast<uint16_t>(v));
    }
    return out;
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(std::string& error) {
    std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kRequestedRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    d->opened_ = true;
    int channels = 0;
    Mix_QuerySpec(&d->rate_, &d->format_, &channels);
    d->channels_ = channels;
    d->channelTaken_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kInitialChannels)),
                            false);
    d->openedAt_ = std::chrono::steady_clock::now();
    return d;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (!opened_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [key, c] : chunks_)
        if (c->chunk) Mix_FreeChunk(c->chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double SdlAudioDevice::time() const {
    auto now = paused_ ? pausedAt_ : std::chrono::steady_clock::now();
    return std::chrono::duration<double>(now - openedAt_ - pausedFor_).count();
}

SdlAudioDevice::Chunk* SdlAudioDevice::chunkFor(
    const std::shared_ptr<const engine::AudioClip>& clip, float pitch) {
    if (!clip || clip->samples().empty() || clip->channels() < 1 || clip->channels() > 2 ||
        clip->sampleRate() <= 0)
        return nullptr;
    auto key = std::make_pair(clip->id(), pitchKey(pitch));
    if (auto found = chunks_.find(key); found != chunks_.end()) return found->second.get();

    auto c = std::make_unique<Chunk>();
    c->clip = clip;
    // Pitch by resampling: a clip read as if recorded faster plays higher and shorter.
    int sourceRate =
        std::max(1, static_cast<int>(std::lround(clip->sampleRate() * key.second / 1000.0)));
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip->channels()), sourceRate,
                          format_, static_cast<Uint8>(channels_), rate_) < 0) {
        engine::Log::error("Audio: cannot convert clip \"" + clip->name() +
                           "\": " + SDL_GetError());
        return nullptr;
    }
    std::size_t inBytes = clip->samples().size() * sizeof(float);
    c->bytes.resize(inBytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(c->bytes.data(), clip->samples().data(), inBytes);
    if (cvt.needed) {
        cvt.buf = c->bytes.data();
        cvt.len = static_cast<int>(inBytes);
        SDL_ConvertAudio(&cvt);
        c->bytes.resize(static_cast<std::size_t>(cvt.len_cvt));
    }
    c->chunk = Mix_QuickLoad_RAW(c->bytes.data(), static_cast<Uint32>(c->bytes.size()));
    if (!c->chunk) {
        engine::Log::error("Audio: cannot load clip \"" + clip->name() + "\": " + Mix_GetError());
        return nullptr;
    }
    return chunks_.emplace(key, std::move(c)).first->second.get();
}

int SdlAudioDevice::freeChannel() {
    for (std::size_t i = 0; i < channelTaken_.size(); ++i) {
        if (!channelTaken_[i]) {
            channelTaken_[i] = true;
            return static_cast<int>(i);
        }
    }
    auto grown =
        static_cast<std::size_t>(Mix_AllocateChannels(static_cast<int>(channelTaken_.size() * 2)));
    std::size_t first = channelTaken_.size();
    channelTaken_.resize(grown, false);
    if (first >= grown) return -1;
    channelTaken_[first] = true;
    return static_cast<int>(first);
}

SdlAudioDevice::Voice& SdlAudioDevice::voiceFor(const engine::AudioVoice& voice) {
    Voice& v = voices_[voice.sourceId];
    v.voice = voice;
    if (!voice.music && v.channel < 0) v.channel = freeChannel();
    return v;
}

void SdlAudioDevice::applyVolume(const Voice& v) {
    if (v.voice.music) {
        if (musicSource_ == v.voice.sourceId) Mix_VolumeMusic(toMixVolume(v.voice.volume));
    } else if (v.channel >= 0) {
        Mix_Volume(v.channel, toMixVolume(v.voice.volume));
    }
}

void SdlAudioDevice::playMusic(const Voice& v) {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicWav_ = wavFile(*v.voice.clip);
    SDL_RWops* rw = SDL_RWFromConstMem(musicWav_.data(), static_cast<int>(musicWav_.size()));
    music_ = Mix_LoadMUS_RW(rw, 1);
    if (!music_) {
        engine::Log::error(std::string("Audio: cannot play music: ") + Mix_GetError());
        return;
    }
    musicSource_ = v.voice.sourceId;
    musicClip_ = v.voice.clip->id();
    Mix_VolumeMusic(toMixVolume(v.voice.volume));
    Mix_PlayMusic(music_, v.voice.loop ? -1 : 1);
    if (paused_) Mix_PauseMusic();
}

void SdlAudioDevice::start(Voice& v) {
    v.startAt = -1;
    if (!v.voice.clip) return;
    if (v.voice.music) {
        playMusic(v);
        return;
    }
    Chunk* c = chunkFor(v.voice.clip, v.voice.pitch);
    if (!c || v.channel < 0) return;
    Mix_Volume(v.channel, toMixVolume(v.voice.volume));
    Mix_PlayChannel(v.channel, c->chunk, v.voice.loop ? -1 : 0);
    if (paused_) Mix_Pause(v.channel);
}

void SdlAudioDevice::play(const engine::AudioVoice& voice, double startTime) {
    Voice& v = voiceFor(voice);
    if (!voice.music && v.channel >= 0) Mix_HaltChannel(v.channel);
    if (startTime > time()) {
        v.startAt = startTime;
        return;
    }
    start(v);
}

void SdlAudioDevice::playOneShot(const engine::AudioVoice& voice,
                                 std::shared_ptr<const engine::AudioClip> clip, float volumeScale) {
    Voice& v = voiceFor(voice);
    Chunk* c = chunkFor(clip, voice.pitch);
    if (!c) return;
    int channel = freeChannel();
    if (channel < 0) return;
    v.oneShots.push_back(channel);
    Mix_Volume(channel, toMixVolume(voice.volume * volumeScale));
    Mix_PlayChannel(channel, c->chunk, 0);
    if (paused_) Mix_Pause(channel);
}

void SdlAudioDevice::stop(int sourceId) {
    auto found = voices_.find(sourceId);
    if (found == voices_.end()) return;
    Voice& v = found->second;
    v.startAt = -1;
    if (v.voice.music && musicSource_ == sourceId) {
        Mix_HaltMusic();
        musicSource_ = 0;
    }
    if (v.channel >= 0) Mix_HaltChannel(v.channel);
    for (int channel : v.oneShots) {
        Mix_HaltChannel(channel);
        channelTaken_[static_cast<std::size_t>(channel)] = false;
    }
    v.oneShots.clear();
}

void SdlAudioDevice::update(const engine::AudioVoice& voice) {
    auto found = voices_.find(voice.sourceId);
    if (found == voices_.end()) return;
    Voice& v = found->second;
    bool pitchChanged = pitchKey(v.voice.pitch) != pitchKey(voice.pitch);
    bool loopChanged = v.voice.loop != voice.loop;
    v.voice = voice;
    applyVolume(v);
    // SDL2_mixer fixes pitch and looping when a channel starts; a looping voice
    // restarts with the new settings, a one-off keeps playing as it began.
    bool playing = v.channel >= 0 && Mix_Playing(v.channel);
    if (playing && (pitchChanged || loopChanged) && voice.loop) start(v);
}

bool SdlAudioDevice::isPlaying(int sourceId) const {
    auto found = voices_.find(sourceId);
    if (found == voices_.end()) return false;
    const Voice& v = found->second;
    if (v.startAt >= 0) return true;
    if (v.voice.music && musicSource_ == sourceId && Mix_PlayingMusic()) return true;
    if (v.channel >= 0 && Mix_Playing(v.channel)) return true;
    for (int channel : v.oneShots)
        if (Mix_Playing(channel)) return true;
    return false;
}

void SdlAudioDevice::release(int sourceId) {
    stop(sourceId);
    auto found = voices_.find(sourceId);
    if (found == voices_.end()) return;
    if (found->second.channel >= 0)
        channelTaken_[static_cast<std::size_t>(found->second.channel)] = false;
    voices_.erase(found);
}

void SdlAudioDevice::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        pausedAt_ = std::chrono::steady_clock::now();
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        pausedFor_ += std::chrono::steady_clock::now() - pausedAt_;
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

void SdlAudioDevice::pump() {
    if (paused_) return;
    double now = time();
    for (auto& [id, v] : voices_) {
        if (v.startAt >= 0 && v.startAt <= now) start(v);
        // Finished one-shots give their channels back.
        std::erase_if(v.oneShots, [&](int channel) {
            if (Mix_Playing(channel)) return false;
            channelTaken_[static_cast<std::size_t>(channel)] = false;
            return true;
        });
    }
    if (++frames_ % 120 == 0) dropUnusedChunks();
}

void SdlAudioDevice::dropUnusedChunks() {
    // A chunk may go once its clip is gone and no channel still plays it.
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        Chunk& c = *it->second;
        bool inUse = false;
        for (std::size_t ch = 0; ch < channelTaken_.size() && !inUse; ++ch)
            inUse =
                Mix_Playing(static_cast<int>(ch)) && Mix_GetChunk(static_cast<int>(ch)) == c.chunk;
        if (c.clip.expired() && !inUse) {
            Mix_FreeChunk(c.chunk);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
