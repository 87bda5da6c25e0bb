#include "platform/sdl/UiLayer.h"

#include <algorithm>
#include <cmath>

namespace platform {

void blendOverRow(const uint32_t* layer, const uint32_t* below, uint32_t* out, int count) {
    // Two channels at a time, 16 bits apart, so that a product of two bytes fits its lane.
    constexpr uint32_t kLanes = 0x00FF00FF;
    for (int i = 0; i < count; ++i) {
        const uint32_t s = layer[i], d = below[i];
        const uint32_t keep = 255 - (s >> 24);  // of the frame below, in 255ths
        // x / 255 as the driver's 8-bit blend takes it: (x + x / 256 + 128) / 256.
        const auto scaled = [keep](uint32_t lanes) {
            const uint32_t x = lanes * keep;
            return ((x + ((x >> 8) & kLanes) + 0x00800080) >> 8) & kLanes;
        };
        uint32_t even = (s & kLanes) + scaled(d & kLanes);
        uint32_t odd = ((s >> 8) & kLanes) + scaled((d >> 8) & kLanes);
        // A texel brighter than its alpha could pass 255: it stops there.
        even |= ((even >> 8) & 0x00010001) * 255;
        odd |= ((odd >> 8) & 0x00010001) * 255;
        out[i] = (even & kLanes) | ((odd & kLanes) << 8);
    }
}

PixelBox PixelBox::intersection(const PixelBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelBox PixelBox::united(const PixelBox& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

void UiLayer::beginFrame(const Placement& placement) {
    // The frame the layer shows moves aside, to be compared with.
    if (kept_) {
        keptItems_.swap(items_);
        keptQuads_.swap(quads_);
    }
    keptPlacement_ = placement_;
    placement_ = placement;
    items_.clear();
    quads_.clear();
}

void UiLayer::beginItem(const void* graphic, const PixelBox& scissor) {
    Item item;
    item.graphic = graphic;
    item.scissor = scissor.intersection(placement_.view);
    item.firstQuad = quads_.size();
    items_.push_back(item);
}

void UiLayer::addQuad(const Quad& quad) {
    Item& item = items_.back();
    quads_.push_back(quad);
    ++item.quadCount;
    // A pixel is drawn when its centre is inside a triangle: the whole pixels around the
    // corners hold them all, and one more on each side absorbs the float error of the matrix.
    float x0 = quad.vertices[0].x, x1 = x0, y0 = quad.vertices[0].y, y1 = y0;
    for (const Vertex& v : quad.vertices) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    const Placement& p = placement_;
    auto px = [](float offset, float scale, float a, float b, int& lo, int& hi) {
        const float u = offset + a * scale, w = offset + b * scale;
        lo = static_cast<int>(std::floor(std::min(u, w))) - 1;
        hi = static_cast<int>(std::ceil(std::max(u, w))) + 1;
    };
    PixelBox box;
    px(p.offsetX, p.scaleX, x0, x1, box.x0, box.x1);
    px(p.offsetY, p.scaleY, y0, y1, box.y0, box.y1);
    item.bounds = item.bounds.united(box.intersection(item.scissor));
}

bool UiLayer::sameItem(const Item& a, const std::vector<Quad>& aQuads, const Item& b,
                       const std::vector<Quad>& bQuads) const {
    return a.graphic == b.graphic && a.scissor == b.scissor && a.quadCount == b.quadCount &&
           std::equal(aQuads.begin() + static_cast<std::ptrdiff_t>(a.firstQuad),
                      aQuads.begin() + static_cast<std::ptrdiff_t>(a.firstQuad + a.quadCount),
                      bQuads.begin() + static_cast<std::ptrdiff_t>(b.firstQuad));
}

void UiLayer::markChanged(const PixelBox& box) {
    if (box.empty()) return;
    // Boxes that overlap become one, so that no pixel is drawn twice in a frame.
    PixelBox merged = box;
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < changed_.size(); ++i) {
            if (!changed_[i].overlaps(merged)) continue;
            merged = merged.united(changed_[i]);
            changed_.erase(changed_.begin() + static_cast<std::ptrdiff_t>(i));
            grew = true;
            break;
        }
    }
    changed_.push_back(merged);
}

const std::vector<PixelBox>& UiLayer::endFrame() {
    changed_.clear();
    direct_ = false;
    const bool compared = kept_ && placement_ == keptPlacement_;
    if (!compared) {
        markChanged(placement_.view);
    } else {
        // What stays the same at the start and at the end; between them, graphic for graphic
        // where the two frames draw the same graphics, else everything between is new.
        const std::size_t oldN = keptItems_.size(), newN = items_.size();
        std::size_t head = 0;
        while (head < oldN && head < newN &&
               sameItem(keptItems_[head], keptQuads_, items_[head], quads_))
            ++head;
        std::size_t tail = 0;
        while (tail < oldN - head && tail < newN - head &&
               sameItem(keptItems_[oldN - 1 - tail], keptQuads_, items_[newN - 1 - tail], quads_))
            ++tail;
        const std::size_t oldEnd = oldN - tail, newEnd = newN - tail;
        bool pairwise = oldEnd - head == newEnd - head;
        for (std::size_t i = head; pairwise && i < oldEnd; ++i)
            pairwise = keptItems_[i].graphic == items_[i].graphic;
        for (std::size_t i = head; i < std::max(oldEnd, newEnd); ++i) {
            if (pairwise && sameItem(keptItems_[i], keptQuads_, items_[i], quads_)) continue;
            if (i < oldEnd) markChanged(keptItems_[i].bounds);
            if (i < newEnd) markChanged(items_[i].bounds);
        }
    }
    kept_ = true;
    if (!changed_.empty()) makeCoverage();
    if (compared && !changed_.empty()) {
        const auto area = [](const PixelBox& b) {
            return static_cast<int64_t>(b.x1 - b.x0) * static_cast<int64_t>(b.y1 - b.y0);
        };
        // Both lists hold boxes apart from each other: the pixels in both, pair by pair.
        int64_t coveredPixels = 0, redrawnPixels = 0;
        for (const PixelBox& c : coverage_) {
            coveredPixels += area(c);
            for (const PixelBox& b : changed_) {
                if (b.overlaps(c)) redrawnPixels += area(b.intersection(c));
            }
        }
        if (redrawnPixels == coveredPixels) {
            direct_ = true;
            holds_ = false;
            changed_.clear();
            return changed_;
        }
    }
    if (!holds_) {
        changed_.clear();
        markChanged(placement_.view);
        holds_ = true;
    }
    return changed_;
}

void UiLayer::makeCoverage() {
    // The tiles any item touches, then each row's runs of them, a run joined with the one
    // below it when they span the same columns.
    coverage_.clear();
    const PixelBox& view = placement_.view;
    if (view.empty()) return;
    const int columns = (view.x1 - view.x0 + kTile - 1) / kTile;
    const int rows = (view.y1 - view.y0 + kTile - 1) / kTile;
    tiles_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
    for (const Item& item : items_) {
        const PixelBox b = item.bounds.intersection(view);
        if (b.empty()) continue;
        const int c0 = (b.x0 - view.x0) / kTile, c1 = (b.x1 - 1 - view.x0) / kTile;
        const int r0 = (b.y0 - view.y0) / kTile, r1 = (b.y1 - 1 - view.y0) / kTile;
        for (int r = r0; r <= r1; ++r)
            std::fill_n(tiles_.begin() + r * columns + c0, c1 - c0 + 1, 1);
    }
    std::vector<PixelBox> above;  // the runs of the row below, still open
    for (int r = 0; r < rows; ++r) {
        std::vector<PixelBox> runs;
        for (int c = 0; c < columns;) {
            if (!tiles_[static_cast<std::size_t>(r * columns + c)]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < columns && tiles_[static_cast<std::size_t>(r * columns + end)]) ++end;
            PixelBox run{view.x0 + c * kTile, view.y0 + r * kTile,
                         std::min(view.x0 + end * kTile, view.x1),
                         std::min(view.y0 + (r + 1) * kTile, view.y1)};
            auto same = std::find_if(above.begin(), above.end(), [&](const PixelBox& a) {
                return a.x0 == run.x0 && a.x1 == run.x1 && a.y1 == run.y0;
            });
            if (same != above.end()) {
                run.y0 = same->y0;
                above.erase(same);
            }
            runs.push_back(run);
            c = end;
        }
        coverage_.insert(coverage_.end(), above.begin(), above.end());
        above.swap(runs);
    }
    coverage_.insert(coverage_.end(), above.begin(), above.end());
}

}  // namespace platform
