#pragma once
// The letter suffixes of compact amounts: after the given leading entries come
// the single letters, then every pair of letters ("a".."z", "aa".."zz"), up to
// `count` entries in all. The integer and floating-point forms differ only in
// their letters, leading entries and length.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumenhall {

inline std::vector<std::string> letterSuffixes(std::vector<std::string> leading,
                                               std::string_view letters, std::size_t count) {
    std::vector<std::string> out = std::move(leading);
    out.reserve(count);
    for (char single : letters) {
        if (out.size() >= count) return out;
        out.emplace_back(1, single);
    }
    for (char first : letters) {
        for (char second : letters) {
            if (out.size() >= count) return out;
            out.push_back(std::string{first, second});
        }
    }
    return out;
}

}  // namespace lumenhall
