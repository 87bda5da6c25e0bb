#pragma once
// The system clipboard through SDL2, so a transfer code copied in the game can be pasted in
// any other app and the other way round.
// Does: set and read UTF-8 text. Needs SDL's video subsystem to be initialised.
// Does not: images or other formats.

#include <string>

#include "engine/core/Clipboard.h"

namespace platform {

class SdlClipboard : public engine::Clipboard {
public:
    bool setText(const std::string& text) override;
    std::string text() const override;
};

}  // namespace platform
