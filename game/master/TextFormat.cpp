/*
 * Expands a text in one left-to-right pass; argument text is appended without being scanned, so
 * braces inside an argument stay literal.
 */
#include "game/master/TextFormat.h"

#include <cctype>

#include "engine/core/Log.h"

namespace lumenhall {

std::string formatText(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Doubled braces are tested before placeholders, so "{{0}}" gives "{0}" and uses no
        // argument.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '}') {
            engine::Log::error("unmatched '}' in text: " + std::string(pattern));
            out += c;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        std::size_t end = i + 1;
        std::size_t index = 0;
        // Reads at most nine digits, which keeps index below 1000000000; a tenth digit leaves no
        // '}' at end and makes the placeholder malformed.
        while (end < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[end])) &&
               end - i <= 9) {
            index = index * 10 + static_cast<std::size_t>(pattern[end] - '0');
            ++end;
        }
        const bool wellFormed = end > i + 1 && end < pattern.size() && pattern[end] == '}';
        if (!wellFormed || index >= args.size()) {
            engine::Log::error(
                std::string(wellFormed ? "no argument for a placeholder" : "bad placeholder") +
                " in text: " + std::string(pattern));
            // Keep the whole placeholder as written, up to its closing brace.
            const std::size_t close = pattern.find('}', i);
            // Without a closing brace the rest of the text is copied, so "a{0" comes out
            // unchanged.
            const std::size_t last = close == std::string_view::npos ? pattern.size() - 1 : close;
            out.append(pattern.substr(i, last - i + 1));
            i = last;
            continue;
        }
        out += args[index];
        // Stops on the closing brace; the loop's ++i then steps past it.
        i = end;
    }
    return out;
}

}  // namespace lumenhall
