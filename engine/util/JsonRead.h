#pragma once
// Reading JSON text that may come from anywhere: a damaged save, a hand-edited file, a planted
// one. Every way nlohmann can refuse a document is caught and turned into a reason, and a
// document nested deeper than a small limit is refused before it is parsed: nlohmann copies,
// compares and prints values recursively, so a file nested ten thousand levels deep would
// overflow the stack later, far from where it was read.

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Far deeper than anything the game writes or authors (a save nests about six levels).
inline constexpr int kMaxJsonDepth = 64;

// The deepest nesting of arrays and objects in `text`, found without parsing (text inside
// strings does not count). Counting stops at `limit` + 1, so a hostile file costs one pass.
int jsonNestingDepth(std::string_view text, int limit = kMaxJsonDepth);

// Parses a whole document into `out`. Returns false with `why` (one line) for a syntax error,
// a number out of range (1e400), a document nested deeper than `maxDepth`, or any other error
// nlohmann raises; `out` is untouched then.
bool parseJson(std::string_view text, nlohmann::json& out, std::string& why,
               int maxDepth = kMaxJsonDepth);

}  // namespace engine
