#pragma once
// Random ids and one-way digests for the service's credentials: the operating system's
// random source for player ids and session tickets, SHA-256 for custom ids.

#include <cstddef>
#include <string>
#include <string_view>

namespace lumenhall::backend {

// `bytes` random bytes as lower-case hex (twice as many characters). Throws std::runtime_error
// when the system has no random bytes to give.
std::string randomHex(std::size_t bytes);

// SHA-256 of `text` as lower-case hex (64 characters).
std::string sha256Hex(std::string_view text);

}  // namespace lumenhall::backend
