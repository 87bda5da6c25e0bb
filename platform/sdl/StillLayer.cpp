#include "platform/sdl/StillLayer.h"

#include <algorithm>

namespace platform {

void StillLayer::beginView(const StillViewKey& view, int64_t frame) {
    frame_ = frame;
    orderBound_ = false;
    if (!hasView_ || !(view == view_)) {
        view_ = view;
        viewSince_ = frame;
        hasView_ = true;
    }
}

void StillLayer::addDraw(const void* draw, const StillDrawKey& key, bool orderFree) {
    if (!orderFree) orderBound_ = true;
    auto [it, added] = draws_.try_emplace(draw);
    Tracked& t = it->second;
    if (added || !(t.key == key)) {
        if (t.held) layerBroken_ = true;
        t.key = key;
        t.since = frame_;
        t.held = false;
    }
    t.seen = frame_;
}

StillLayer::Use StillLayer::decide() {
    // A draw not drawn this frame is gone (or hidden): if the layer holds it, the layer
    // shows something that is no longer there.
    std::erase_if(draws_, [&](const auto& entry) {
        if (entry.second.seen == frame_) return false;
        if (entry.second.held) layerBroken_ = true;
        return true;
    });
    if (orderBound_) {
        drop();
        return Use::Direct;
    }
    // In a view younger than kStillFrames, what has not changed since the view began is as
    // still as anything can be yet: a scene that has just opened keeps its hall from its
    // second frame on instead of drawing it in full for a second.
    auto still = [&](const Tracked& t) {
        return frame_ - t.since >= kStillFrames || (t.since <= viewSince_ && frame_ > viewSince_);
    };
    if (hasLayer_ && !layerBroken_ && layerView_ == view_) {
        bool newlyStill = std::any_of(draws_.begin(), draws_.end(), [&](const auto& entry) {
            return !entry.second.held && still(entry.second);
        });
        if (!newlyStill || frame_ - madeFrame_ < kRefreshFrames) return Use::Reuse;
    } else {
        drop();
    }
    // A view that changes every frame (the camera moving) would make the layer every frame
    // and never reuse it.
    if (frame_ == viewSince_) return Use::Direct;
    for (auto& [draw, t] : draws_) t.held = still(t);
    hasLayer_ = true;
    layerBroken_ = false;
    layerView_ = view_;
    madeFrame_ = frame_;
    return Use::Make;
}

bool StillLayer::holds(const void* draw) const {
    auto it = draws_.find(draw);
    return it != draws_.end() && it->second.held;
}

void StillLayer::drop() {
    hasLayer_ = false;
    layerBroken_ = false;
    for (auto& [draw, t] : draws_) t.held = false;
}

}  // namespace platform
