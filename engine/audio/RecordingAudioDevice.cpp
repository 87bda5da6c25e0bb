/*
 * Keeps a VoiceState per source id with the end times of its main clip and one-shots, and answers
 * isPlaying() by comparing them with time(). No timer runs: a sound is over once the clock has
 * passed its end. The calls that change a voice also append a request through note(). Start and
 * end times are device time, which stands still during a pause.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {
constexpr double kForever = std::numeric_limits<double>::infinity();

// A 2 second clip at pitch 2 sounds for 1 second. A pitch of zero or below gives no end at all,
// which also keeps the division away from zero.
double soundingFor(const AudioClip& clip, float pitch) {
    return pitch > 0 ? clip.length() / pitch : kForever;
}
}  // namespace

// Paused at clock 10 and resumed at clock 15, this reads 10 throughout and goes on from there, so
// stored end times need no shift after a pause.
double RecordingAudioDevice::time() const {
    double now = paused_ ? pausedAt_ : clock_();
    return now - pausedTotal_;
}

void RecordingAudioDevice::setPaused(bool paused) {
    // A repeated pause must not move pausedAt_, or the pause time before it would be missing from
    // pausedTotal_.
    if (paused == paused_) return;
    if (paused) {
        pausedAt_ = clock_();
    } else {
        pausedTotal_ += clock_() - pausedAt_;
    }
    paused_ = paused;
}

void RecordingAudioDevice::note(Kind kind, const AudioVoice& v, const std::string& clip,
                                float volume, double at) {
    requests_.push_back({kind, v.sourceId, clip, volume, v.pitch, v.loop, at});
}

void RecordingAudioDevice::play(const AudioVoice& voice, double startTime) {
    double now = time();
    // A start time in the past becomes now. A future one is kept, and isPlaying() is already true
    // while it waits, as only the end is compared.
    double start = std::max(now, startTime);
    VoiceState& st = voices_[voice.sourceId];
    st.voice = voice;
    st.mainOn = voice.clip != nullptr;
    if (voice.clip) {
        st.main = {start, voice.loop ? kForever : start + soundingFor(*voice.clip, voice.pitch)};
    }
    note(Kind::Play, voice, voice.clip ? voice.clip->name() : "", voice.volume, start);
}

void RecordingAudioDevice::playOneShot(const AudioVoice& voice,
                                       std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) return;
    double now = time();
    VoiceState& st = voices_[voice.sourceId];
    st.voice = voice;
    st.oneShots.push_back({now, now + soundingFor(*clip, voice.pitch)});
    note(Kind::OneShot, voice, clip->name(), voice.volume * volumeScale, now);
}

void RecordingAudioDevice::stop(int sourceId) {
    auto it = voices_.find(sourceId);
    AudioVoice v;
    v.sourceId = sourceId;
    if (it != voices_.end()) {
        v = it->second.voice;
        it->second.mainOn = false;
        it->second.oneShots.clear();
    }
    note(Kind::Stop, v, "", v.volume, time());
}

void RecordingAudioDevice::update(const AudioVoice& voice) {
    VoiceState& st = voices_[voice.sourceId];
    // A loop switched off lets the clip run out from where it is.
    if (st.mainOn && st.voice.loop && !voice.loop && voice.clip) {
        double now = time();
        double len = soundingFor(*voice.clip, voice.pitch);
        // For a 2 second loop begun at 10, now 15: 1 second into the current pass, so the end
        // becomes 16.
        double into = len > 0 ? std::fmod(now - st.main.start, len) : 0;
        st.main.end = now + (len - into);
    } else if (st.mainOn && voice.loop) {
        st.main.end = kForever;
    }
    // Stored last, because the loop test above needs the previous voice.
    st.voice = voice;
    note(Kind::Update, voice, voice.clip ? voice.clip->name() : "", voice.volume, time());
}

bool RecordingAudioDevice::isPlaying(int sourceId) const {
    auto it = voices_.find(sourceId);
    if (it == voices_.end()) return false;
    double now = time();
    const VoiceState& st = it->second;
    if (st.mainOn && now < st.main.end) return true;
    return std::any_of(st.oneShots.begin(), st.oneShots.end(),
                       [&](const Sounding& s) { return now < s.end; });
}

void RecordingAudioDevice::release(int sourceId) {
    auto it = voices_.find(sourceId);
    AudioVoice v;
    v.sourceId = sourceId;
    if (it != voices_.end()) {
        // Copied before the erase, so the request still carries the voice's volume, pitch and loop
        // flag.
        v = it->second.voice;
        voices_.erase(it);
    }
    note(Kind::Release, v, "", v.volume, time());
}

std::vector<RecordingAudioDevice::Request> RecordingAudioDevice::requestsOf(Kind kind) const {
    std::vector<Request> out;
    for (const Request& r : requests_) {
        if (r.kind == kind) out.push_back(r);
    }
    return out;
}

}  // namespace engine
