#pragma once
// A CPU image the backend uploads to the GPU: RGBA, 8 bits per channel,
// straight (not premultiplied) alpha, rows from the top of the picture down.
// Pictures are made by our own code (icons, gradients, star fields); the
// backend re-uploads whenever version() changes.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Clamp, Repeat };

class Texture {
public:
    Texture(std::string name, int width, int height);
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
    uint64_t version() const { return version_; }

    // width * height * 4 bytes: R, G, B, A of each pixel, row by row from the top.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
    void fill(Color c);
    // Replaces all pixels at once (size must be width * height * 4).
    void setPixels(std::vector<uint8_t> rgba);
    // Call after writing through mutablePixels().
    std::vector<uint8_t>& mutablePixels() { return pixels_; }
    void markChanged() { ++version_; }

    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;

private:
    std::string name_;
    int width_;
    int height_;
    uint64_t id_;
    uint64_t version_ = 1;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
