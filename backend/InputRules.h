#pragma once
// What the service accepts from a request, in one place. Every id, key and value is checked
// against these before it is used; nothing a client sends becomes part of a file path.

#include <cstddef>
#include <string_view>

namespace lumenhall::backend {

struct InputRules {
    static constexpr std::size_t kMaxBodyBytes = 64 * 1024;
    static constexpr std::size_t kMaxTitleIdLength = 64;
    static constexpr std::size_t kMaxCustomIdLength = 100;
    static constexpr std::size_t kMaxDataKeyLength = 64;
    static constexpr std::size_t kMaxDataValueBytes = 1024;
    static constexpr std::size_t kMaxKeysPerUpdate = 10;  // set, and removed, in one request
    static constexpr std::size_t kMaxKeysPerAccount = 100;
    static constexpr std::size_t kMaxContentKeyLength = 128;
    static constexpr std::size_t kMaxContentBytes = 4 * 1024 * 1024;

    // Letters, digits, '_' and '-'.
    static bool isTitleId(std::string_view text);
    // Letters, digits, '_', '-' and '.' (a UUID fits).
    static bool isCustomId(std::string_view text);
    // Letters, digits, '_', '-' and '.'.
    static bool isDataKey(std::string_view text);
    // UTF-8 text without control characters other than tab and line breaks.
    static bool isDataValue(std::string_view text);
    // One plain file name: letters, digits, '_', '-' and '.', not starting with '.', without
    // "..", and not one of the names the store gives its own temporary and backup copies.
    static bool isContentKey(std::string_view text);
};

}  // namespace lumenhall::backend
