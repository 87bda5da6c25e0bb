#include "engine/render/Texture.h"

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {
std::atomic<uint64_t> gNextId{1};

// To the nearest byte with halves up, as std::lround would give: the sum is exact in double
// for these values, and the truncation is one instruction where lround is a library call for
// every channel of every pixel painted.
uint8_t toByte(float v) {
    const float scaled = clamp01(v) * 255.0f;
    if (!(scaled >= 0)) return 0;  // not a number: what lround's answer gave as a byte
    return static_cast<uint8_t>(static_cast<int>(static_cast<double>(scaled) + 0.5));
}
}  // namespace

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)), width_(width), height_(height), id_(gNextId++) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Texture '" + name_ + "' needs a positive size");
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

Texture::Texture(std::string name, int width, int height, Painter painter)
    : name_(std::move(name)), width_(width), height_(height), id_(gNextId++) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Texture '" + name_ + "' needs a positive size");
    painter_ = std::move(painter);
    painted_ = !painter_;
    // The pixels are only allocated when painted: an unused picture costs nothing.
    if (!painter_) pixels_.assign(static_cast<std::size_t>(width) * height * 4, 0);
}

void Texture::paintNow() const {
    const std::lock_guard<std::recursive_mutex> lock(painting_);
    // Painted meanwhile on another thread, or being painted by this one (a painter reading
    // its own pixels).
    if (!painter_) return;
    // Cleared first, so the painter runs once even if it reads the pixels itself.
    Painter painter = std::exchange(painter_, nullptr);
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    painter(const_cast<Texture&>(*this));
    ++version_;
    painted_.store(true, std::memory_order_release);
}

void Texture::deliver(std::vector<uint8_t> rgba) {
    if (rgba.size() != static_cast<std::size_t>(width_) * height_ * 4) return;
    std::lock_guard<std::mutex> lock(deliveryMutex_);
    delivery_ = std::move(rgba);
    hasDelivery_.store(true, std::memory_order_release);
}

void Texture::takeDeliveryNow() const {
    std::lock_guard<std::mutex> lock(deliveryMutex_);
    if (!hasDelivery_.load(std::memory_order_relaxed)) return;
    const std::lock_guard<std::recursive_mutex> painting(painting_);
    painter_ = nullptr;  // the delivered picture is the painted one
    painted_.store(true, std::memory_order_release);
    pixels_ = std::move(delivery_);
    delivery_.clear();
    hasDelivery_.store(false, std::memory_order_relaxed);
    ++version_;
}

void Texture::dropPainter() {
    // Every pixel is about to be replaced: the painting would be wasted.
    if (painted()) return;
    const std::lock_guard<std::recursive_mutex> lock(painting_);
    if (!painter_) return;
    painter_ = nullptr;
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    painted_.store(true, std::memory_order_release);
}

std::jthread paintAhead(std::shared_ptr<const Texture> texture) {
    return std::jthread([texture = std::move(texture)] {
        if (texture) texture->pixels();
    });
}

Color Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    paintOnce();
    takeDelivery();
    std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f,
            pixels_[i + 3] / 255.0f};
}

void Texture::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    paintOnce();
    std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    pixels_[i] = toByte(c.r);
    pixels_[i + 1] = toByte(c.g);
    pixels_[i + 2] = toByte(c.b);
    pixels_[i + 3] = toByte(c.a);
    ++version_;
}

void Texture::fill(Color c) {
    dropPainter();
    uint8_t px[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    for (std::size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = px[i % 4];
    ++version_;
}

void Texture::setPixels(std::vector<uint8_t> rgba) {
    dropPainter();
    if (rgba.size() != pixels_.size())
        throw std::invalid_argument("Texture '" + name_ + "': pixel data of the wrong size");
    pixels_ = std::move(rgba);
    ++version_;
}

}  // namespace engine
