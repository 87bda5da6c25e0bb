/*
 * Copies a rectangle of the current framebuffer into memory, turned top row first and made opaque,
 * and encodes that copy as a PNG with stb_image_write, whose implementation is compiled here. The
 * writer takes its pixels from the reader, so either call needs a current GL context with the
 * frame still in the buffer.
 */
#include "platform/sdl/Screenshot.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <cstring>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace platform {

std::vector<uint8_t> readPixels(const Viewport& area) {
    if (area.width <= 0 || area.height <= 0) return {};
    auto rowBytes = static_cast<std::size_t>(area.width) * 4;
    std::vector<uint8_t> pixels(rowBytes * static_cast<std::size_t>(area.height));
    // Rows must be packed as tightly as rowBytes assumes: an alignment of 8 would pad a 12-byte
    // row to 16 and overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom-up; PNG's top-down. The picture is opaque, whatever
    // alpha the last blend left behind.
    std::vector<uint8_t> flipped(pixels.size());
    // With a height of 3, output rows 0, 1, 2 take GL rows 2, 1, 0.
    for (int y = 0; y < area.height; ++y) {
        std::memcpy(&flipped[static_cast<std::size_t>(y) * rowBytes],
                    &pixels[static_cast<std::size_t>(area.height - 1 - y) * rowBytes], rowBytes);
    }
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    return flipped;
}

bool writeScreenshot(const Viewport& area, const std::string& path, std::string& error) {
    if (area.width <= 0 || area.height <= 0) {
        error = "the window has no drawable area";
        return false;
    }
    std::vector<uint8_t> pixels = readPixels(area);
    if (!stbi_write_png(path.c_str(), area.width, area.height, 4, pixels.data(), area.width * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace platform
