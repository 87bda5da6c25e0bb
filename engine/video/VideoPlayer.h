#pragma once
// Plays a VideoClip: the current frame advances with the frame time while
// playing, and the frame is painted into `targetTexture` (an Image can show
// that texture). The playback-start event comes on the first frame update after
// play(), once the start hooks of the scene have run. At the end of a clip
// that does not loop the player stops on the last frame.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/reactive/EventStream.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoClip.h"

namespace engine {

class VideoPlayer : public Component {
public:
    std::shared_ptr<VideoClip> clip;
    bool isLooping = false;
    bool playOnAwake = false;
    float playbackSpeed = 1;
    // Made on first use at the clip's size when left empty.
    std::shared_ptr<Texture> targetTexture;

    void play();
    void pause();
    void stop();  // back to frame 0, not playing
    bool isPlaying() const { return playing_; }

    int64_t frame() const { return frame_; }
    // Jumps to `frame`, clamped to the clip (frameCount or more is the last frame).
    void setFrame(int64_t frame);
    int64_t frameCount() const { return clip ? clip->frameCount : 0; }
    double length() const { return clip ? clip->length() : 0; }
    double time() const { return time_; }  // seconds into the clip

    EventStream<Unit> onStarted;           // playback began
    EventStream<Unit> onLoopPointReached;  // the end of the clip was reached

    // Moves playback on by dt seconds (the per-frame hook uses the frame time).
    void advance(float dt);

protected:
    void awake() override;
    void update() override;

private:
    void paintCurrent();

    bool playing_ = false;
    bool startPending_ = false;
    int64_t frame_ = 0;
    int64_t paintedFrame_ = -1;
    double time_ = 0;
};

}  // namespace engine
