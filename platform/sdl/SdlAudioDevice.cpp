/*
 * Mixes sounds and one music track in SDL's audio callback. Calls from the program keep a voice
 * per source id, convert its clip to the device's rate and channel count (cached by clip id and
 * pitch) and put the samples on a mixer channel, which the callback adds into its output. Once the
 * device runs, the two sides share the channels and the mixing pause flag, which callers touch
 * under the device lock. Voices, cached chunks and the taken flags have no lock, so the calls must
 * come from one thread. Regular calls to pump start delayed voices and give back the channels of
 * finished one-shots.
 */
#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>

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

// Pitch in whole thousandths, so that it compares exactly as a cache key: 1.0 and 1.0004 both give
// 1000 and share one conversion. Out-of-range pitches are clamped first, so 0 gives 50 and 50
// gives 20000.
int pitchKey(float pitch) {
    return static_cast<int>(std::lround(std::clamp(pitch, 0.05f, 20.0f) * 1000));
}

// Also caps products: a one-shot of volume 0.8 scaled by 2 asks for 1.6 and plays at 1.
float volumeOf(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Holds SDL's lock of the device: the audio thread mixes nothing meanwhile.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
        SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(std::string& error) {
    std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = kRequestedRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioDevice::fill;
    // The callback keeps this raw pointer. Moving the unique_ptr leaves the object where it is, so
    // the pointer holds until the destructor closes the device.
    want.userdata = d.get();
    SDL_AudioSpec have{};
    // The device's own rate is taken (clips are converted to it); 16-bit stereo is
    // converted by SDL where the card wants something else.
    d->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (d->device_ == 0) {
        // opened_ is still false here, so the destructor does nothing and the subsystem has to be
        // shut down on this path.
        error = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    d->opened_ = true;
    d->rate_ = have.freq;
    d->channels_ = have.channels;
    d->mix_.resize(kInitialChannels);
    d->channelTaken_.assign(kInitialChannels, false);
    // Room for one full buffer, so that the audio thread need not allocate while mixing.
    d->sum_.reserve(static_cast<std::size_t>(have.samples) * have.channels);
    d->openedAt_ = std::chrono::steady_clock::now();
    // SDL opens a device paused. Starting it last keeps the callback from running before the
    // channels and the clock are set up.
    SDL_PauseAudioDevice(d->device_, 0);
    return d;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (!opened_) return;
    SDL_CloseAudioDevice(device_);  // the audio thread is done when this returns
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Seconds since opening, without the time spent paused. Paused at 10 s for 4 s, it reads 10
// throughout the pause and 11 one second after it.
double SdlAudioDevice::time() const {
    auto now = paused_ ? pausedAt_ : std::chrono::steady_clock::now();
    return std::chrono::duration<double>(now - openedAt_ - pausedFor_).count();
}

void SdlAudioDevice::fill(void* self, uint8_t* stream, int bytes) {
    static_cast<SdlAudioDevice*>(self)->mixInto(reinterpret_cast<int16_t*>(stream),
                                                static_cast<std::size_t>(bytes) / 2);
}

// Runs on the audio thread while SDL holds the device lock, so it takes none itself. A paused mix
// writes silence and leaves each channel's position alone, so sounds resume where they stopped.
void SdlAudioDevice::mixInto(int16_t* out, std::size_t samples) {
    if (mixPaused_) {
        std::memset(out, 0, samples * sizeof(int16_t));
        return;
    }
    sum_.assign(samples, 0.0f);
    auto add = [&](Channel& c) {
        if (!c.samples) return;
        const std::vector<float>& from = *c.samples;
        std::size_t i = 0;
        while (i < samples) {
            if (c.at >= from.size()) {
                // The test for an empty vector matters: looping over no samples would never
                // advance i.
                if (!c.loop || from.empty()) break;
                c.at = 0;
            }
            // Copies up to the end of the buffer or of the clip, whichever comes first. With 2048
            // samples wanted and 500 left in a 3000-sample loop, it adds 500, rewinds, then adds
            // 1548.
            const std::size_t take = std::min(samples - i, from.size() - c.at);
            const float* in = from.data() + c.at;
            for (std::size_t k = 0; k < take; ++k) sum_[i + k] += in[k] * c.volume;
            i += take;
            c.at += take;
        }
        // An empty pointer is what playing() reports as finished, and what lets pump reclaim a
        // one-shot's channel.
        if (!c.loop && c.at >= from.size()) c.samples.reset();  // played to its end
    };
    for (Channel& c : mix_) add(c);
    add(music_);
    for (std::size_t i = 0; i < samples; ++i) {
        // Clamped only after summing, so that loud sounds together flatten at full scale and do
        // not wrap round. The cast cuts towards zero, hence the half added away from zero: 0.5
        // gives 16383.5 and then 16384.
        const float v = std::clamp(sum_[i], -1.0f, 1.0f) * 32767.0f;
        out[i] = static_cast<int16_t>(v < 0 ? v - 0.5f : v + 0.5f);
    }
}

// Replaces whatever the channel was playing. All the fields change under one lock, so the callback
// cannot read new samples at the old position.
void SdlAudioDevice::playOn(int index, Samples samples, float volume, bool loop) {
    const DeviceLock lock(device_);
    Channel& c = channel(index);
    c.samples = std::move(samples);
    c.at = 0;
    c.volume = volumeOf(volume);
    c.loop = loop;
}

void SdlAudioDevice::halt(int index) {
    const DeviceLock lock(device_);
    channel(index).samples.reset();
}

void SdlAudioDevice::setVolume(int index, float volume) {
    const DeviceLock lock(device_);
    channel(index).volume = volumeOf(volume);
}

bool SdlAudioDevice::playing(int index) const {
    const DeviceLock lock(device_);
    return channel(index).samples != nullptr;
}

// Returns the clip's samples in the device's format, converting them on first use, or null if the
// clip is unusable or conversion fails. Failures are not cached, so the next call tries again.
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
                          AUDIO_F32SYS, static_cast<Uint8>(channels_), rate_) < 0) {
        engine::Log::error("Audio: cannot convert clip \"" + clip->name() +
                           "\": " + SDL_GetError());
        return nullptr;
    }
    const std::size_t inFloats = clip->samples().size();
    // SDL converts in place and may need len_mult times the input's size on the way; len_cvt then
    // gives the bytes really produced.
    std::vector<float> converted(inFloats * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(converted.data(), clip->samples().data(), inFloats * sizeof(float));
    if (cvt.needed) {
        cvt.buf = reinterpret_cast<Uint8*>(converted.data());
        cvt.len = static_cast<int>(inFloats * sizeof(float));
        if (SDL_ConvertAudio(&cvt) != 0) {
            engine::Log::error("Audio: cannot convert clip \"" + clip->name() +
                               "\": " + SDL_GetError());
            return nullptr;
        }
        converted.resize(static_cast<std::size_t>(cvt.len_cvt) / sizeof(float));
    }
    // Whole frames only, so a looping clip never slips between left and right.
    converted.resize(converted.size() - converted.size() % static_cast<std::size_t>(channels_));
    if (converted.empty()) return nullptr;
    c->samples = std::make_shared<const std::vector<float>>(std::move(converted));
    return chunks_.emplace(key, std::move(c)).first->second.get();
}

// Takes the lowest free channel and marks it taken. When none is free the count doubles: with 32
// in use it grows to 64 and returns 32.
int SdlAudioDevice::freeChannel() {
    for (std::size_t i = 0; i < channelTaken_.size(); ++i) {
        if (!channelTaken_[i]) {
            channelTaken_[i] = true;
            return static_cast<int>(i);
        }
    }
    const std::size_t first = channelTaken_.size();
    {
        // The resize can move the channels while the callback walks them. The taken flags are not
        // read by the callback, so they grow outside the lock.
        const DeviceLock lock(device_);
        mix_.resize(first * 2);
    }
    channelTaken_.resize(first * 2, false);
    channelTaken_[first] = true;
    return static_cast<int>(first);
}

// Finds or creates the source's voice and stores its latest settings. A sound source keeps its
// channel between plays until release; music sources share kMusic.
SdlAudioDevice::Voice& SdlAudioDevice::voiceFor(const engine::AudioVoice& voice) {
    Voice& v = voices_[voice.sourceId];
    v.voice = voice;
    if (voice.music) {
        v.channel = kMusic;
    } else if (v.channel < 0) {
        v.channel = freeChannel();
    }
    return v;
}

// Several sources may be music, but only the one that last started the track may change its
// volume.
void SdlAudioDevice::applyVolume(const Voice& v) {
    if (v.voice.music) {
        if (musicSource_ == v.voice.sourceId) setVolume(kMusic, v.voice.volume);
    } else if (v.channel >= 0) {
        setVolume(v.channel, v.voice.volume);
    }
}

void SdlAudioDevice::start(Voice& v) {
    // Cleared before anything can fail, so that pump does not try the same delayed start on every
    // call.
    v.startAt = -1;
    if (!v.voice.clip) return;
    if (v.voice.music) {
        // The music keeps its own rate: a source's pitch does not reach it.
        Chunk* c = chunkFor(v.voice.clip, 1.0f);
        halt(kMusic);
        if (!c) {
            engine::Log::error("Audio: cannot play music \"" + v.voice.clip->name() + "\"");
            return;
        }
        musicSource_ = v.voice.sourceId;
        playOn(kMusic, c->samples, v.voice.volume, v.voice.loop);
        return;
    }
    Chunk* c = chunkFor(v.voice.clip, v.voice.pitch);
    if (!c || v.channel < 0) return;
    playOn(v.channel, c->samples, v.voice.volume, v.voice.loop);
}

void SdlAudioDevice::play(const engine::AudioVoice& voice, double startTime) {
    Voice& v = voiceFor(voice);
    // The source's previous sound ends now, even if the new one is still waiting for its start
    // time.
    if (!voice.music && v.channel >= 0) halt(v.channel);
    if (startTime > time()) {
        v.startAt = startTime;
        return;
    }
    start(v);
}

// Each shot gets a channel of its own, so shots overlap one another and the source's main sound.
// Its volume and pitch are fixed here: later updates do not reach it.
void SdlAudioDevice::playOneShot(const engine::AudioVoice& voice,
                                 std::shared_ptr<const engine::AudioClip> clip, float volumeScale) {
    Voice& v = voiceFor(voice);
    Chunk* c = chunkFor(clip, voice.pitch);
    if (!c) return;
    int channel = freeChannel();
    if (channel < 0) return;
    v.oneShots.push_back(channel);
    playOn(channel, c->samples, voice.volume * volumeScale, false);
}

// Cancels a delayed start and silences the source's sound and one-shots. One-shot channels are
// given back at once, but the main channel stays reserved for the next play.
void SdlAudioDevice::stop(int sourceId) {
    auto found = voices_.find(sourceId);
    if (found == voices_.end()) return;
    Voice& v = found->second;
    v.startAt = -1;
    if (v.voice.music && musicSource_ == sourceId) {
        halt(kMusic);
        musicSource_ = 0;
    }
    if (v.channel >= 0) halt(v.channel);
    for (int channel : v.oneShots) {
        halt(channel);
        channelTaken_[static_cast<std::size_t>(channel)] = false;
    }
    v.oneShots.clear();
}

void SdlAudioDevice::update(const engine::AudioVoice& voice) {
    auto found = voices_.find(voice.sourceId);
    if (found == voices_.end()) return;
    Voice& v = found->second;
    // Compared before the stored settings are overwritten, and by key, so a pitch change too small
    // to alter the conversion restarts nothing.
    bool pitchChanged = pitchKey(v.voice.pitch) != pitchKey(voice.pitch);
    bool loopChanged = v.voice.loop != voice.loop;
    v.voice = voice;
    applyVolume(v);
    // Pitch and looping are fixed when a channel starts; a looping voice restarts with
    // the new settings, a one-off keeps playing as it began.
    bool isOn = v.channel >= 0 && playing(v.channel);
    if (isOn && (pitchChanged || loopChanged) && voice.loop) start(v);
}

// A voice waiting for its start time counts as playing, and so does a source with only one-shots
// sounding.
bool SdlAudioDevice::isPlaying(int sourceId) const {
    auto found = voices_.find(sourceId);
    if (found == voices_.end()) return false;
    const Voice& v = found->second;
    if (v.startAt >= 0) return true;
    if (v.voice.music && musicSource_ == sourceId && playing(kMusic)) return true;
    if (v.channel >= 0 && playing(v.channel)) return true;
    for (int channel : v.oneShots)
        if (playing(channel)) return true;
    return false;
}

void SdlAudioDevice::release(int sourceId) {
    // Silenced first, so that the channel is quiet before another source can take it.
    stop(sourceId);
    auto found = voices_.find(sourceId);
    if (found == voices_.end()) return;
    if (found->second.channel >= 0)
        channelTaken_[static_cast<std::size_t>(found->second.channel)] = false;
    voices_.erase(found);
}

void SdlAudioDevice::setPaused(bool paused) {
    // A repeated pause would move pausedAt_ forward and count part of the pause as played time.
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        pausedAt_ = std::chrono::steady_clock::now();
    } else {
        pausedFor_ += std::chrono::steady_clock::now() - pausedAt_;
    }
    const DeviceLock lock(device_);
    // The callback reads this copy under the device lock; paused_ stays with the callers and their
    // clock.
    mixPaused_ = paused;
}

void SdlAudioDevice::pump() {
    if (paused_) return;
    double now = time();
    for (auto& [id, v] : voices_) {
        // Starts on the first call at or after the set time, so how often pump is called limits
        // the precision. A startAt of -1 means nothing is waiting.
        if (v.startAt >= 0 && v.startAt <= now) start(v);
        // Finished one-shots give their channels back.
        std::erase_if(v.oneShots, [&](int channel) {
            if (playing(channel)) return false;
            channelTaken_[static_cast<std::size_t>(channel)] = false;
            return true;
        });
    }
    // Scanning the cache on every 120th unpaused call is enough, since a stale chunk costs only
    // memory.
    if (++frames_ % 120 == 0) dropUnusedChunks();
}

void SdlAudioDevice::dropUnusedChunks() {
    // A chunk goes once its clip is gone; a channel still playing it holds its samples.
    std::erase_if(chunks_, [](const auto& entry) { return entry.second->clip.expired(); });
}

}  // namespace platform
