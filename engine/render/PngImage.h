#pragma once
// A PNG picture decoded from memory into RGBA pixels (8 bits per channel, straight alpha, rows
// from the top), the layout Texture takes. For pictures that come from outside the game, so
// the size is checked from the header before anything is decoded.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;

struct PngImage {
    // Largest picture accepted, in pixels on each side.
    static constexpr int kMaxSide = 2048;

    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4

    // None, with `error` saying why, when the bytes are not a PNG, are damaged, or describe a
    // picture wider or taller than `maxSide`.
    static std::optional<PngImage> decode(std::string_view bytes, std::string& error,
                                          int maxSide = kMaxSide);

    // A texture of these pixels (on the frame thread: textures take their ids there).
    std::shared_ptr<Texture> toTexture(std::string name) const;
};

}  // namespace engine
