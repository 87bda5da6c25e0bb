/*
 * Moves text to and from SDL's clipboard; a failed write is logged, and an empty clipboard reads
 * as an empty string.
 */
#include "platform/sdl/SdlClipboard.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace platform {

bool SdlClipboard::setText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    engine::Log::error(std::string("Clipboard: the text was not taken: ") + SDL_GetError());
    return false;
}

std::string SdlClipboard::text() const {
    if (!SDL_HasClipboardText()) return {};
    char* raw = SDL_GetClipboardText();  // an empty string, never null, when it fails
    std::string text = raw ? raw : "";
    // SDL allocated this buffer, so SDL_free releases it, after the copy.
    SDL_free(raw);
    return text;
}

}  // namespace platform
