#pragma once
// The content the service ships: the game's title picture, a night sky over the museum with a
// ringed planet, drawn by code and encoded as PNG. The same bytes every time.

#include <string>

namespace lumenhall::backend {

constexpr int kTitlePictureWidth = 256;
constexpr int kTitlePictureHeight = 256;

std::string titlePicturePng();

}  // namespace lumenhall::backend
