/*
 * Turns PNG bytes in memory into RGBA pixels, and those into a Texture. Decoding goes from the
 * cheapest check to the dearest: signature, data length, the size claimed in the header, then the
 * pixels themselves. A failure at any step sets the error text and returns nothing, so no partly
 * filled picture gets out.
 */
#include "engine/render/PngImage.h"

#include <climits>
#include <cstring>

#include "engine/render/Texture.h"

// Our own private copy of the decoder, so it cannot clash with another part of the program
// that builds stb_image too.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

std::optional<PngImage> PngImage::decode(std::string_view bytes, std::string& error, int maxSide) {
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length is tested first, so memcmp never reads past the end of data shorter than the
    // 8-byte signature.
    if (bytes.size() < sizeof kSignature ||
        std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
        error = "the data is not a PNG picture";
        return std::nullopt;
    }
    // stb_image takes the length as an int; a larger one would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "the PNG data is too large";
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // The header first: a small file can claim a huge picture.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        error = std::string("the PNG header cannot be read (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
        error = "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels; at most " + std::to_string(maxSide) + " on a side is accepted";
        return std::nullopt;
    }
    // The final 4 asks for RGBA whatever the file holds, while `channels` still reports the file's
    // own count. The pixel copy below relies on four bytes per pixel.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) {
        error = std::string("the PNG picture cannot be decoded (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    PngImage image;
    image.width = width;
    image.height = height;
    // Widening the width first makes the whole product std::size_t. At 2048 x 2048 it comes to
    // 16,777,216 bytes.
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return image;
}

std::shared_ptr<Texture> PngImage::toTexture(std::string name) const {
    auto texture = std::make_shared<Texture>(std::move(name), width, height);
    // Throws std::invalid_argument if `rgba` was changed to a length other than width * height *
    // 4.
    texture->setPixels(rgba);
    return texture;
}

}  // namespace engine
