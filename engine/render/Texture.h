#pragma once
// A CPU image the backend uploads to the GPU: RGBA, 8 bits per channel,
// straight (not premultiplied) alpha, rows from the top of the picture down.
// Pictures are made by our own code (icons, gradients, star fields); the
// backend re-uploads whenever version() changes.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Clamp, Repeat };

class Texture {
public:
    // Fills a picture's pixels (through mutablePixels() or setPixel).
    using Painter = std::function<void(Texture&)>;

    Texture(std::string name, int width, int height);
    // A picture painted on first use: `painter` runs the first time anything reads or
    // writes the pixels, so a run that never draws it (headless) never pays for it. It may
    // also be painted ahead on another thread (paintAhead); a use meanwhile waits for it.
    Texture(std::string name, int width, int height, Painter painter);
    // Not copyable: a copy would carry the same id, so the backend would draw one
    // for the other from its GPU cache.
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // A process-wide unique number: a stable key for the backend's GPU cache.
    uint64_t id() const { return id_; }
    // Bumped by every change of the pixels; the backend uploads again when it moves.
    uint64_t version() const {
        takeDelivery();
        return version_.load(std::memory_order_acquire);
    }

    // width * height * 4 bytes: R, G, B, A of each pixel, row by row from the top.
    const std::vector<uint8_t>& pixels() const {
        paintOnce();
        takeDelivery();
        return pixels_;
    }
    // False while a painted-on-first-use picture waits for its first use.
    bool painted() const { return painted_.load(std::memory_order_acquire); }
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
    void fill(Color c);
    // Replaces all pixels at once (size must be width * height * 4).
    void setPixels(std::vector<uint8_t> rgba);
    // Hands over a whole new picture (width * height * 4 bytes) from any thread, such as
    // a painting done on a worker; the texture takes it on its next use on the frame
    // thread (version() or pixels()). Pictures of the wrong size are dropped.
    void deliver(std::vector<uint8_t> rgba);

    // Call after writing through mutablePixels().
    std::vector<uint8_t>& mutablePixels() {
        paintOnce();
        return pixels_;
    }
    void markChanged() { ++version_; }

    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    // Minified smoothly through a chain of halved copies (a large picture drawn small).
    bool mipmaps = false;

private:
    void paintOnce() const {
        if (!painted()) paintNow();
    }
    void paintNow() const;
    void takeDelivery() const {
        if (hasDelivery_.load(std::memory_order_acquire)) takeDeliveryNow();
    }
    void takeDeliveryNow() const;
    void dropPainter();

    std::string name_;
    int width_;
    int height_;
    uint64_t id_;
    // All mutable for painting on first use, which may come through a const read.
    mutable std::atomic<uint64_t> version_ = 1;
    mutable std::vector<uint8_t> pixels_;
    mutable Painter painter_;
    mutable std::atomic<bool> painted_ = true;
    // Held while painting; recursive, since a painter may read the pixels it paints.
    mutable std::recursive_mutex painting_;
    // A picture delivered from another thread, waiting to be taken.
    mutable std::mutex deliveryMutex_;
    mutable std::vector<uint8_t> delivery_;
    mutable std::atomic<bool> hasDelivery_{false};
};

// Paints a picture painted on first use now, on a thread of its own, so that its first use
// finds it ready (or waits for the rest). The thread keeps the picture while it paints.
std::jthread paintAhead(std::shared_ptr<const Texture> texture);

}  // namespace engine
