/*
 * Keeps the position in a clip as seconds and derives the frame from it. update() passes the frame
 * time to advance(), which moves the clock, handles the clip's end and calls paintCurrent().
 * play() shows the current frame at once, but the first advance() after it only pushes onStarted.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RuntimeParts.h"
#include "engine/core/Time.h"

namespace engine {

void VideoPlayer::awake() {
    if (playOnAwake) play();
}

void VideoPlayer::play() {
    if (!clip || playing_) return;
    if (frame_ >= clip->frameCount - 1 && !isLooping) {
        frame_ = 0;  // replaying a finished clip starts over
        time_ = 0;
    }
    playing_ = true;
    startPending_ = true;
    paintCurrent();
}

void VideoPlayer::pause() {
    playing_ = false;
    startPending_ = false;
}

void VideoPlayer::stop() {
    playing_ = false;
    startPending_ = false;
    frame_ = 0;
    time_ = 0;
    paintCurrent();
}

void VideoPlayer::setFrame(int64_t frame) {
    if (!clip || clip->frameCount <= 0) return;
    frame_ = std::clamp<int64_t>(frame, 0, clip->frameCount - 1);
    // The clock moves too, since advance() derives the frame from it: frame 45 at 30 per second is
    // 1.5 s.
    time_ = clip->frameRate > 0 ? frame_ / clip->frameRate : 0;
    paintCurrent();
}

void VideoPlayer::update() {
    advance(timeOf(runtime()).deltaTime);
}

void VideoPlayer::advance(float dt) {
    if (!playing_ || !clip) return;
    if (startPending_) {
        // The first frame is on screen now; time runs from the next update.
        startPending_ = false;
        onStarted.push();
        return;
    }
    if (clip->frameCount <= 0 || clip->frameRate <= 0) return;
    time_ += static_cast<double>(dt) * playbackSpeed;
    double length = clip->length();
    if (time_ >= length) {
        if (isLooping) {
            // Keeps the overshoot so loops do not drift: 10.02 s in a 10 s clip becomes 0.02 s.
            time_ = std::fmod(time_, length);
        } else {
            time_ = length;
            frame_ = clip->frameCount - 1;
            playing_ = false;
            paintCurrent();
            onLoopPointReached.push();
            return;
        }
        onLoopPointReached.push();
    }
    // 1.25 s at 30 per second gives floor(37.5), frame 37. The cap covers rounding just below the
    // end.
    frame_ = std::min<int64_t>(static_cast<int64_t>(std::floor(time_ * clip->frameRate)),
                               clip->frameCount - 1);
    paintCurrent();
}

void VideoPlayer::paintCurrent() {
    // An unchanged frame is not repainted, as when updates outpace the clip's rate.
    if (!clip || !clip->paint || clip->frameCount <= 0 || frame_ == paintedFrame_) return;
    if (!targetTexture)
        targetTexture = std::make_shared<Texture>(clip->name, std::max(clip->width, 1),
                                                  std::max(clip->height, 1));
    clip->paint(frame_, *targetTexture);
    targetTexture->markChanged();
    paintedFrame_ = frame_;
}

}  // namespace engine
