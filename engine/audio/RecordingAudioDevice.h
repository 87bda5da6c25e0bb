#pragma once
// The audio device of headless runs: plays nothing, writes down every request,
// and answers isPlaying() from a clock it is given (the runtime's frame time),
// as if each clip sounded for its length divided by its pitch. Tests read the
// requests to check what the game asked for.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class RecordingAudioDevice : public AudioDevice {
public:
    enum class Kind { Play, OneShot, Stop, Update, Release };
    struct Request {
        Kind kind;
        int sourceId;
        std::string clip;  // clip name ("" for stop / release)
        float volume;      // effective volume (x volumeScale for one-shots)
        float pitch;
        bool loop;
        double at;  // device time of the request (play: the start time)
    };

    explicit RecordingAudioDevice(std::function<double()> clock) : clock_(std::move(clock)) {}

    const std::vector<Request>& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }
    // Requests of one kind, in order.
    std::vector<Request> requestsOf(Kind kind) const;

    void play(const AudioVoice& voice, double startTime) override;
    void playOneShot(const AudioVoice& voice, std::shared_ptr<const AudioClip> clip,
                     float volumeScale) override;
    void stop(int sourceId) override;
    void update(const AudioVoice& voice) override;
    bool isPlaying(int sourceId) const override;
    void release(int sourceId) override;
    double time() const override;
    void setPaused(bool paused) override;

private:
    struct Sounding {
        double start = 0;
        double end = 0;  // infinity while looping
    };
    struct VoiceState {
        AudioVoice voice;
        Sounding main;
        bool mainOn = false;
        std::vector<Sounding> oneShots;
    };
    void note(Kind kind, const AudioVoice& voice, const std::string& clip, float volume, double at);

    std::function<double()> clock_;
    std::map<int, VoiceState> voices_;
    std::vector<Request> requests_;
    bool paused_ = false;
    double pausedAt_ = 0;
    double pausedTotal_ = 0;
};

}  // namespace engine
