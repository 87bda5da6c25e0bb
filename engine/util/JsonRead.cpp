/*
 * Guards nlohmann's parser with a cheap scan of the raw text, so depth is judged before a value is
 * built. The scan does not check that brackets match; malformed text is left for the parser to
 * refuse.
 */
#include "engine/util/JsonRead.h"

#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

int jsonNestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) deepest = depth;
                // With limit 2, "[[[[" returns 3 at the third bracket, which is enough for
                // parseJson() to refuse it.
                if (deepest > limit) return deepest;
                break;
            case ']':
            case '}':
                // A stray closer must not push the depth below zero, or later openers would be
                // undercounted: "]][[" gives 2, not 0.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

bool parseJson(std::string_view text, nlohmann::json& out, std::string& why, int maxDepth) {
    if (jsonNestingDepth(text, maxDepth) > maxDepth) {
        why = "the document is nested deeper than " + std::to_string(maxDepth) + " levels";
        return false;
    }
    try {
        nlohmann::json parsed = nlohmann::json::parse(text);
        out = std::move(parsed);
        return true;
    } catch (const nlohmann::json::exception& e) {
        why = e.what();
        return false;
    }
}

}  // namespace engine
