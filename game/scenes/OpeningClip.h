#pragma once
// The opening video of the title scene, generated rather than decoded: a night
// sky whose stars drift towards the viewer and twinkle, a meteor crossing it,
// then the game's name lighting up in the middle with a line of light under it.
// Every frame is a pure function of its number, so any frame can be shown at
// once (the skip jumps to the last one).

#include <memory>

#include "engine/video/VideoClip.h"

namespace engine {
class ContentCache;
}

namespace lumenhall {

struct OpeningClipShape {
    int width = 540;  // pixels: the game view's 9:16 at its default window size
    int height = 960;
    double frameRate = 30;
    int64_t frameCount = 150;  // 5 seconds
    bool operator==(const OpeningClipShape&) const = default;
};

// With a `cache`, the sky behind the stars is read from it when an earlier start kept it there
// (and kept there when painted).
std::shared_ptr<engine::VideoClip> makeOpeningClip(const OpeningClipShape& shape = {},
                                                   const engine::ContentCache* cache = nullptr);

// Starts making what every frame of the opening of the default shape shares (the sky behind the
// stars, read from `cache` or painted, and the stars) on a thread of its own, for the next
// makeOpeningClip of that shape with that cache to take: the title's first frame then need not
// wait for it. Call it from the frame thread, as makeOpeningClip.
void makeOpeningAhead(std::shared_ptr<const engine::ContentCache> cache);

}  // namespace lumenhall
