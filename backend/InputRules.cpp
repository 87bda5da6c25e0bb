/*
 * Judges a request's strings by their form alone and keeps no state. Ids and keys go through one
 * shared character whitelist, which varies only in its length limit and in whether a dot may
 * appear; content keys then face extra tests on the whole name. Data values are decoded as UTF-8
 * first and scanned for control characters after. The length limits count bytes, not characters.
 */
#include "backend/InputRules.h"

#include <cctype>
#include <cstdint>

namespace lumenhall::backend {
namespace {

bool plainCharacters(std::string_view text, std::size_t maxLength, bool dotAllowed) {
    if (text.empty() || text.size() > maxLength) return false;
    for (char c : text) {
        // The cast is needed because std::isalnum is undefined for a negative char, which is what
        // bytes from 0x80 up become where char is signed.
        const bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ||
                        (dotAllowed && c == '.');
        if (!ok) return false;
    }
    return true;
}

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool validUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            extra = 1;
            cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2;
            cp = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // Tested before the continuation bytes are read: E2 82 on its own gives extra = 2, and 0 +
        // 2 >= 2 refuses it without reading past the end.
        if (i + extra >= text.size()) return false;  // cut off
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3f);
        }
        // Indexed by extra: the lowest code point that needs that many continuation bytes. C0 AF
        // decodes to 0x2f, below 0x80, so this second spelling of '/' is refused.
        static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace

bool InputRules::isTitleId(std::string_view text) {
    return plainCharacters(text, kMaxTitleIdLength, false);
}

bool InputRules::isCustomId(std::string_view text) {
    return plainCharacters(text, kMaxCustomIdLength, true);
}

bool InputRules::isDataKey(std::string_view text) {
    return plainCharacters(text, kMaxDataKeyLength, true);
}

bool InputRules::isDataValue(std::string_view text) {
    if (text.size() > kMaxDataValueBytes || !validUtf8(text)) return false;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Going byte by byte works because a multi-byte sequence holds only bytes of 0x80 and
        // above. NUL falls under the first test.
        if ((u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7f) return false;
    }
    return true;
}

bool InputRules::isContentKey(std::string_view text) {
    if (!plainCharacters(text, kMaxContentKeyLength, true)) return false;
    // front() needs a non-empty text, which plainCharacters has ensured.
    if (text.front() == '.' || text.find("..") != std::string_view::npos) return false;
    return !endsWith(text, ".prev") && !endsWith(text, ".tmp") &&
           text.find(".corrupt-") == std::string_view::npos;
}

}  // namespace lumenhall::backend
